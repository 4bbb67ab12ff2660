# divuza-cli: the name profile in check, compare of three names, and the card.
include(${CMAKE_CURRENT_LIST_DIR}/cmake/cli_test_setup.cmake)

expect_output("\"性别倾向\": \"偏女\", \"热门\": {\"year\": 2021, \"sex\": \"女\", \"rank\": 1}" check 张若汐 --json)
expect_output("\"避讳\": [{\"长辈\": \"王梓明\", \"字\": \"子\", \"长辈用字\": \"梓\", \"同音\": true}]"
              check 王子轩 --avoid 张国强,王梓明 --json)
expect_output("\"寓意\": [{\"char\": \"轩\", \"字义\": \"本指有帷幕的高车" check 李轩 --json)
expect_output("\"出处\": {\"诗人\": \"温庭筠\", \"诗名\": \"送人东游\", \"诗句\": \"浩然离故关\"}" score 王浩然 --json)

# compare: three names, one object each, and the best of each row.
execute_process(COMMAND ${CLI} compare 王子轩 王浩然 王一诺 --birth "2024-03-05 10" --json
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
string(REGEX MATCHALL "\"name\": " names "${out}")
list(LENGTH names n)
if(NOT rc EQUAL 0 OR NOT n EQUAL 3 OR NOT out MATCHES "\"best\": {\"score\": \"王浩然\"" OR
   NOT out MATCHES "\"喜用神\": \"水金\"" OR NOT out MATCHES "\"热门\": {\"year\": 2021, \"sex\": \"女\", \"rank\": 2}")
  message(FATAL_ERROR "compare gave ${rc}:\n${out}")
endif()
foreach(bad "王子轩" "王子轩 王浩然 王一诺 王思远 王雨泽 王书瑶 王梓涵" "王子轩 abc")
  separate_arguments(args UNIX_COMMAND "${bad}")
  execute_process(COMMAND ${CLI} compare ${args} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "compare ${bad} was accepted")
  endif()
endforeach()

# card: a PNG of 1080 x 1440 (the IHDR width and height).
execute_process(COMMAND ${CLI} card 王浩然 --out ${WORK}/card.png RESULT_VARIABLE rc ERROR_VARIABLE err)
file(READ ${WORK}/card.png head LIMIT 24 HEX)
if(NOT rc EQUAL 0 OR NOT head MATCHES "^89504e47.*00000438000005a0$")
  message(FATAL_ERROR "card gave ${rc} ${err}: ${head}")
endif()
execute_process(COMMAND ${CLI} card 王浩然 RESULT_VARIABLE rc)
if(rc EQUAL 0)
  message(FATAL_ERROR "card without --out was accepted")
endif()
