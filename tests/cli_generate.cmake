# divuza-cli generate / combine, end to end: a high-score run lists only names of 90 or more and
# stores each once; bad settings are refused with the page's message.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(db ${WORK}/names.db)
execute_process(COMMAND ${CLI} generate --surname 李 --sex 男 --length 3 --mode 高分 --seed 1 --any-pairing --db ${db}
                OUTPUT_VARIABLE out RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "generate failed: ${rc} ${err}")
endif()
string(REGEX MATCHALL "[^\n]+" rows "${out}")
list(LENGTH rows n)
if(n LESS 100)
  message(FATAL_ERROR "too few high-score names: ${n}")
endif()
set(names "")
foreach(row ${rows})
  string(REPLACE "\t" ";" cells "${row}")
  list(GET cells 1 name)
  list(GET cells 7 score)
  if(score LESS 90 OR NOT name MATCHES "^李")
    message(FATAL_ERROR "unexpected row: ${row}")
  endif()
  list(APPEND names ${name})
endforeach()
list(REMOVE_DUPLICATES names)
list(LENGTH names distinct)
find_program(SQLITE3 sqlite3)
if(SQLITE3)
  execute_process(COMMAND ${SQLITE3} ${db} "SELECT count(*) FROM 生成名字 WHERE 模式 = '高分' AND 评分 >= 90"
                  OUTPUT_VARIABLE stored OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT stored EQUAL distinct)
    message(FATAL_ERROR "stored ${stored} names, listed ${distinct} distinct ones")
  endif()
endif()

execute_process(COMMAND ${CLI} generate --surname 欧阳 --length 2 --mode 经典 --db ${db}
                RESULT_VARIABLE rc2 ERROR_VARIABLE err2)
if(rc2 EQUAL 0 OR NOT err2 MATCHES "复姓不可选择总长为两个字的名字")
  message(FATAL_ERROR "a compound surname with a two-character name should be refused: ${err2}")
endif()

execute_process(COMMAND ${CLI} combine --surname 张 --chars "伟 a 杰1" --any-pairing --db ${db} OUTPUT_VARIABLE comb)
string(REGEX MATCHALL "张[^\t]+\t" combined "${comb}")
if(NOT combined STREQUAL "张伟伟\t;张伟杰\t;张杰伟\t;张杰杰\t")
  message(FATAL_ERROR "combination rows: ${comb}")
endif()

# Only names whose characters belong together are listed unless --any-pairing: of 梨丝浩宇 paired
# with each other, 李梨丝 (two things) and the doubled names go, 李浩宇 stays; stderr says how many
# were passed over; check tells why.
execute_process(COMMAND ${CLI} combine --surname 李 --chars 梨丝浩宇 --db ${db} OUTPUT_VARIABLE paired
                ERROR_VARIABLE pairedErr RESULT_VARIABLE rc3)
execute_process(COMMAND ${CLI} combine --surname 李 --chars 梨丝浩宇 --any-pairing --db ${db} OUTPUT_VARIABLE all)
string(REGEX MATCHALL "\n" allLines "${all}")
list(LENGTH allLines nAll)
if(NOT rc3 EQUAL 0 OR NOT paired MATCHES "\t李浩宇\t" OR paired MATCHES "李梨丝|李浩浩" OR NOT nAll EQUAL 16
   OR NOT pairedErr MATCHES "^因搭配生硬未列出 [0-9]+ 个名字")
  message(FATAL_ERROR "combine with the pairing judgement: ${rc3} ${paired} ${pairedErr} (${nAll} with --any-pairing)")
endif()
execute_process(COMMAND ${CLI} check 李梨丝 --db ${db} OUTPUT_VARIABLE why)
execute_process(COMMAND ${CLI} check 李浩宇 --json --db ${db} OUTPUT_VARIABLE good)
if(NOT why MATCHES "\n搭配\t生硬：[^\n]+\n" OR NOT good MATCHES "\"搭配\": {\"通顺\": true, \"说明\": \"[^\"]+\"}")
  message(FATAL_ERROR "check 搭配: ${why} ${good}")
endif()
