# divuza-cli check: tone pattern, homophones, character levels, unsuitable characters; score --json fields.
include(${CMAKE_CURRENT_LIST_DIR}/cmake/cli_test_setup.cmake)

expect_output("平仄\t仄平平\n" check 李明轩)
expect_output("\"surname\": \"欧阳\"" check 欧阳娜娜 --json)
expect_output("\"声调\": [4, 3, 2], \"平仄\": \"仄仄平\", \"谐音\": [{\"词\": \"肚子疼\", \"读音\": \"du zi teng\", \"强\": true}]" check 杜子腾 --json --surname 杜)
expect_output("\"字级\": [{\"char\": \"王\", \"规范字级\": \"一级\"}, {\"char\": \"犇\", \"规范字级\": \"三级\"}], \"不宜用字\": [], \"提示\": [\"“犇”是生僻字，输入和识别不便\"]}" check 王犇 --json)
expect_output("\"不宜用字\": [\"死\"]" check 王死 --json)
expect_output("\"平仄\": \"仄平平\", \"谐音\": [], \"名字是词\": null" score 李明轩 --json)
expect_output("\"名字是词\": \"春运\"" check 李春运 --json)
expect_output("\"名字是词\": \"春运\"" score 李春运 --json)
expect_output("名字是词\t春运\n" check 李春运)

# One name a line: one JSON line each.
file(WRITE ${WORK}/names.txt "李明轩\n\n范统\n")
execute_process(COMMAND ${CLI} check - --json INPUT_FILE ${WORK}/names.txt OUTPUT_VARIABLE out RESULT_VARIABLE rc)
string(REGEX MATCHALL "\n" lines "${out}")
list(LENGTH lines n)
if(NOT rc EQUAL 0 OR NOT n EQUAL 2 OR NOT out MATCHES "饭桶")
  message(FATAL_ERROR "check - gave ${rc}:\n${out}")
endif()

execute_process(COMMAND ${CLI} check 李明轩 --bogus RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "--bogus")
  message(FATAL_ERROR "an unknown option was accepted: ${rc} ${err}")
endif()

# generate: the quality options are checked and applied.
execute_process(COMMAND ${CLI} generate --surname 李 --sex 男 --length 3 --tone-pattern 仄x RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "tone-pattern")
  message(FATAL_ERROR "a bad --tone-pattern was accepted: ${rc} ${err}")
endif()
execute_process(COMMAND ${CLI} generate --surname 李 --sex 男 --length 3 --seed 3 --attempts 400 --tone-pattern 仄平平
                        --tone-pattern 仄仄平 --no-bad-homophones --common-chars-only
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
string(REGEX MATCHALL "\n" lines "${out}")
list(LENGTH lines n)
if(NOT rc EQUAL 0 OR n EQUAL 0 OR n GREATER 399)
  message(FATAL_ERROR "generate with quality options gave ${rc}, ${n} rows")
endif()

# combine and generate leave out names that sound like a bad word unless told not to:
# 张吟惠 (淫秽) and 张惠吟 (诲淫) go, 张吟吟 and 张惠惠 stay.
foreach(want 2 4)
  set(extra "")
  if(want EQUAL 4)
    set(extra --no-quality-filter)
  endif()
  execute_process(COMMAND ${CLI} combine --surname 张 --chars 吟惠 --any-pairing ${extra} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  string(REGEX MATCHALL "\n" lines "${out}")
  list(LENGTH lines n)
  if(NOT rc EQUAL 0 OR NOT n EQUAL want)
    message(FATAL_ERROR "combine ${extra} gave ${rc}, ${n} rows instead of ${want}:\n${out}")
  endif()
endforeach()
execute_process(COMMAND ${CLI} generate --surname 欧阳 --sex 男 --length 3 --seed 4 --attempts 3000 --no-quality-filter
                OUTPUT_VARIABLE raw RESULT_VARIABLE rc1)
execute_process(COMMAND ${CLI} generate --surname 欧阳 --sex 男 --length 3 --seed 4 --attempts 3000
                OUTPUT_VARIABLE kept RESULT_VARIABLE rc2)
string(REGEX MATCHALL "\n" rawLines "${raw}")
string(REGEX MATCHALL "\n" keptLines "${kept}")
list(LENGTH rawLines nRaw)
list(LENGTH keptLines nKept)
if(NOT rc1 EQUAL 0 OR NOT rc2 EQUAL 0 OR nKept EQUAL 0 OR NOT nKept LESS nRaw)
  message(FATAL_ERROR "generate with and without the quality filter: ${nKept} vs ${nRaw}")
endif()
