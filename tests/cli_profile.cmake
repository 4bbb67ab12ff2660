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
foreach(bad "王子轩" "王子轩 王浩然 王一诺 王思远 王雨泽 王书瑶 王梓涵" "王子轩 abc" "王子轩 王子轩" "王子轩 王浩然 --surname abc"
            "王子轩 王浩然 --birth '2015-08-22 12xyz'" "王子轩 王浩然 --birth '2015-08-22'")
  separate_arguments(args UNIX_COMMAND "${bad}")
  execute_process(COMMAND ${CLI} compare ${args} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0 OR err STREQUAL "")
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

# The card is written whole or not at all: a link at the name is refused and its target untouched,
# and so are a device and a folder that cannot hold the file.
file(WRITE ${WORK}/target.txt "keep")
file(CREATE_LINK ${WORK}/target.txt ${WORK}/link.png SYMBOLIC)
file(WRITE ${WORK}/afile "x")
foreach(out ${WORK}/link.png /dev/full ${WORK}/afile/card.png)
  execute_process(COMMAND ${CLI} card 王浩然 --out ${out} OUTPUT_VARIABLE stdout ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 1 OR NOT stdout STREQUAL "" OR err STREQUAL "")
    message(FATAL_ERROR "card --out ${out}: rc=${rc} out=${stdout} err=${err}")
  endif()
endforeach()
file(READ ${WORK}/target.txt kept)
if(NOT IS_SYMLINK ${WORK}/link.png OR NOT kept STREQUAL "keep")
  message(FATAL_ERROR "card wrote through a link: ${kept}")
endif()
file(GLOB left ${WORK}/*.png.*)
if(left)
  message(FATAL_ERROR "card left temporary files: ${left}")
endif()

# The card is drawn off screen whatever platform the environment names (xcb without a display, as
# over ssh, or one that is not there), and Qt's notes on the environment stay off standard error.
foreach(platform xcb wayland bogus)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=XDG_RUNTIME_DIR
                          QT_QPA_PLATFORM=${platform} ${CLI} card 王浩然 --out ${WORK}/card-${platform}.png
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  file(READ ${WORK}/card-${platform}.png head LIMIT 8 HEX)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR NOT head STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "card with QT_QPA_PLATFORM=${platform}: rc=${rc} err=${err}")
  endif()
endforeach()
