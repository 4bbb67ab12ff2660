# divuza-cli pool end to end: each pool on one line with its size and opening, the JSON form, and a
# pool name that does not exist.
include(${CMAKE_CURRENT_LIST_DIR}/cmake/cli_test_setup.cmake)

foreach(case "boys;540;耀镇浚卓立咏麟霆柏正楠青峰涛子星雷驰智斌启华力宏城武畅贤齐文瑄家玮朝亦儒建景渝春杰"
             "girls;431;爱白宝贝蓓碧璧冰采彩婵初春纯聪翠代黛丹蝶冬娥儿尔凡梵芳飞菲芬风枫凤芙馥桂海含涵寒"
             "star-boys;318;耀扬镇浚卓立咏麟霆柏正楠" "star-girls;260;思琦凯琪岚雅芝心如倩文碧卓妍敏之若琳胜美雪诗曼")
  list(GET case 0 pool)
  list(GET case 1 size)
  list(GET case 2 opening)
  execute_process(COMMAND ${CLI} pool ${pool} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  string(REGEX MATCHALL "\n" breaks "${out}")
  list(LENGTH breaks lines)
  string(STRIP "${out}" chars)
  string(LENGTH "${chars}" bytes)
  math(EXPR expected "3 * ${size}")
  if(NOT rc EQUAL 0 OR NOT lines EQUAL 1 OR NOT bytes EQUAL expected OR NOT chars MATCHES "^${opening}")
    message(FATAL_ERROR "pool ${pool}: exit ${rc}, ${lines} lines, ${bytes} bytes (want ${expected}):\n${out}")
  endif()
endforeach()

expect_output("{\"pool\": \"star-girls\", \"characters\": \"思琦凯琪岚" pool star-girls --json)
expect_output("pool boys|girls|star-boys|star-girls" pool --help)

execute_process(COMMAND ${CLI} pool women RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "\n" breaks "${err}")
list(LENGTH breaks lines)
if(NOT rc EQUAL 2 OR NOT out STREQUAL "" OR NOT lines EQUAL 1 OR NOT err MATCHES "women")
  message(FATAL_ERROR "an unknown pool: exit ${rc}, output '${out}', error '${err}'")
endif()
