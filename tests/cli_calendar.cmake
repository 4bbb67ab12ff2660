# divuza-cli calendar commands, end to end: lunar, pillars, terms, solar, chart.
function(expect_output args expected)
  execute_process(COMMAND ${CLI} ${args} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "${expected}")
    message(FATAL_ERROR "divuza-cli ${args}: rc ${rc}, got\n${out}\nexpected\n${expected}")
  endif()
endfunction()

execute_process(COMMAND ${CLI} terms 2015 OUTPUT_VARIABLE out RESULT_VARIABLE rc)
string(REGEX MATCH "2015\t1\t立春\t2015-02-04 11:58:2[6-8]\n" lichun "${out}")
string(REGEX MATCHALL "\n" lines "${out}")
list(LENGTH lines n)
if(NOT rc EQUAL 0 OR NOT lichun OR NOT n EQUAL 24)
  message(FATAL_ERROR "terms 2015: ${out}")
endif()
string(REGEX MATCH "[0-9:]+:[0-9]+\n" moment "${lichun}")
string(STRIP "${moment}" moment)

# one second before 立春 and at it
string(REGEX REPLACE "^([0-9:]+):([0-9]+)$" "\\1" hm "${moment}")
string(REGEX REPLACE "^([0-9:]+):([0-9]+)$" "\\2" sec "${moment}")
math(EXPR before "${sec} - 1")
if(before LESS 10)
  set(before "0${before}")
endif()
expect_output("pillars;2015-02-04 ${hm}:${before};2015-02-04 ${moment}"
              "2015-02-04 ${hm}:${before}\t甲午\t丁丑\t辛亥\t甲午\n2015-02-04 ${moment}\t乙未\t戊寅\t辛亥\t甲午\n")

expect_output("lunar;2017-07-23;1901-02-19" "2017-07-23\t2017\t6\t1\t1\n1901-02-19\t1901\t1\t1\t0\n")
# the whole range: 1900-01-31 to 2100-12-31
expect_output("lunar;1900-01-31;2057-02-04;2100-02-09"
              "1900-01-31\t1900\t1\t1\t0\n2057-02-04\t2057\t1\t1\t0\n2100-02-09\t2100\t1\t1\t0\n")
expect_output("solar;2049;1;1" "2049\t1\t1\t0\t2049-02-02\n")
expect_output("solar;2017;6;1;leap" "2017\t6\t1\t1\t2017-07-23\n")
expect_output("chart;2015-08-22 12"
              "乙未 甲申 庚午 壬午\n金\n金土\n2.438\n火木水\n6.192\n-3.754\n八字过弱\n土\n金 1.938，土 0.5， 共计 2.438 分\n火 2.3，木 2.332， 水 1.56， 共计 6.192 分\n")

execute_process(COMMAND ${CLI} chart --json "2015-08-22 12" OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"favourableElements\":\"土\"" OR NOT out MATCHES "\"strengthVerdict\":\"八字过弱\"")
  message(FATAL_ERROR "chart --json: ${out}")
endif()

# out of range: an error and a non-zero exit; from standard input the other lines go on
execute_process(COMMAND ${CLI} lunar 1900-01-30 OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(rc EQUAL 0 OR NOT out STREQUAL "" OR err STREQUAL "")
  message(FATAL_ERROR "lunar 1900-01-30 should fail: ${rc} ${out}")
endif()
file(WRITE ${WORK}/lunar_in.txt "2101-01-01\n2015-02-19\n")
execute_process(COMMAND ${CLI} lunar - INPUT_FILE ${WORK}/lunar_in.txt OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE rc)
if(rc EQUAL 0 OR NOT out STREQUAL "2015-02-19\t2015\t1\t1\t0\n" OR NOT err MATCHES "2101-01-01")
  message(FATAL_ERROR "lunar - : rc ${rc} out ${out} err ${err}")
endif()
execute_process(COMMAND ${CLI} terms 2101 RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(rc EQUAL 0)
  message(FATAL_ERROR "terms 2101 should fail")
endif()

# a day the calendar does not have is named as such, not as a format error
execute_process(COMMAND ${CLI} pillars "2015-02-30 10:00:00" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(rc EQUAL 0 OR NOT err MATCHES "没有这一天")
  message(FATAL_ERROR "pillars 2015-02-30: rc ${rc} err ${err}")
endif()
