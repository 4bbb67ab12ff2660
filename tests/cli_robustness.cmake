# divuza-cli under bad input and failing storage: refusals give a one-line error and a non-zero
# exit; a store or write that fails is never reported as success; nothing leaves the data folder.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(db ${WORK}/names.db)

# Each case: a label, the expected exit ("fail" = non-zero), a pattern the error must match, the arguments.
function(expect_refusal label pattern)
  execute_process(COMMAND ${CLI} ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(rc EQUAL 0 OR NOT err MATCHES "${pattern}")
    message(FATAL_ERROR "${label}: expected a refusal matching '${pattern}', got rc=${rc} err=${err} out=${out}")
  endif()
endfunction()

expect_refusal("position 5" "--position" generate --surname 李 --fixed 明 --position 5 --db ${db})
expect_refusal("negative attempts" "--attempts" generate --surname 李 --attempts -3 --db ${db})
expect_refusal("attempts text" "--attempts" generate --surname 李 --attempts many --db ${db})
expect_refusal("attempts over cap" "--attempts" generate --surname 李 --attempts 99999999 --db ${db})
expect_refusal("seed text" "--seed" generate --surname 李 --seed abc --db ${db})
expect_refusal("element letters" "--elements" generate --surname 李 --elements 金x --db ${db})
expect_refusal("latin surname" "--surname" generate --surname Li --db ${db})
expect_refusal("unknown flag generate" "未知选项: --colour" generate --surname 李 --colour red --db ${db})
expect_refusal("unknown flag score" "未知选项: --bogus" score 李明 --bogus)
expect_refusal("empty char" "用法|请" char "")
expect_refusal("empty score" "用法|请" score "")
expect_refusal("export mode" "用法" export --surname 李 --mode 乱 --format csv --out ${WORK}/x.csv --db ${db})
expect_refusal("pillars trailing junk" "格式" pillars "2015-08-22 12xyz")
expect_refusal("chart trailing junk" "格式" chart "2015-08-22 12:30junk")
expect_refusal("auto-favourable trailing junk" "--auto-favourable" generate --surname 李 --auto-favourable
               "2015-08-22 12xyz" --db ${db})
expect_refusal("favourite with a path" "汉字" favourites add "../../../../x" --db ${db})

# --help on a command prints its usage and succeeds.
foreach(cmd generate favourites combine)
  execute_process(COMMAND ${CLI} ${cmd} --help OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "用法: divuza-cli ${cmd}")
    message(FATAL_ERROR "${cmd} --help: rc=${rc} out=${out}")
  endif()
endforeach()

# A file that is not a database: the names are not stored, so they are not listed and the exit is non-zero.
file(WRITE ${WORK}/notadb.db "this is not a database, just text that is long enough to be a header......")
execute_process(COMMAND ${CLI} combine --surname 张 --chars 伟杰 --db ${WORK}/notadb.db
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(rc EQUAL 0 OR out MATCHES "张伟")
  message(FATAL_ERROR "combine into a broken database reported success: rc=${rc} out=${out} err=${err}")
endif()

# Storing streams: a combination of many characters is refused past the cap, before any work.
string(REPEAT "伟" 1001 many)
expect_refusal("combination cap" "1000" combine --surname 张 --chars ${many} --db ${db})
expect_refusal("poetry cap" "^最多组合 1000 个汉字（1000000 个名字），现有 1001 个\n$" poetry --surname 张 --chars ${many}
               --db ${db})

# A name has a few characters: a long one is refused with one line by every command that takes one.
string(REPEAT "李" 21 long)
foreach(cmd "check;${long}" "score;${long}" "favourites;add;${long}" "report;${long}"
            "generate;--surname;${long}" "poetry;--surname;${long};--chars;山水")
  expect_refusal("${cmd}" "^名字最多 20 个字，这个有 21 个\n$" ${cmd} --db ${db})
endforeach()

# Batch lines longer than 4 KB are answered with an error line and skipped; the next line still
# counts, and every batch command exits 1. Each case: the command, the line after the long one and
# what its answer holds.
string(REPEAT "a" 5000 longLine)
foreach(case "check,--db,${db}|李明|李" "score,--db,${db}|李明|李" "char|李明|李" "almanac|2025-05-01|2025-05-01"
             "almanac,--json|2025-05-01|2025-05-01" "lunar|2025-05-01|2025" "pillars|2025-05-01 12:00:00|乙巳"
             "chart|2025-05-01 12|乙巳")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 cmd)
  list(GET parts 1 next)
  list(GET parts 2 answer)
  string(REPLACE "," ";" cmd "${cmd}")
  file(WRITE ${WORK}/batch.txt "${longLine}\n${next}\n")
  execute_process(COMMAND ${CLI} ${cmd} - INPUT_FILE ${WORK}/batch.txt
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 1 OR NOT err STREQUAL "第 1 行超过 4096 字节，已跳过\n" OR NOT out MATCHES "${answer}")
    message(FATAL_ERROR "${cmd} - with a long line: rc=${rc} err=${err} out=${out}")
  endif()
endforeach()
# With --json every answer is still one line.
file(WRITE ${WORK}/batch.txt "${longLine}\n李明\n")
foreach(cmd "check;--db;${db}" "score;--db;${db}" char)
  execute_process(COMMAND ${CLI} ${cmd} - --json INPUT_FILE ${WORK}/batch.txt
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  string(REGEX MATCHALL "\n" lines "${out}")
  list(LENGTH lines lines)
  if(rc EQUAL 0 OR NOT err STREQUAL "第 1 行超过 4096 字节，已跳过\n" OR NOT out MATCHES "李" OR NOT lines EQUAL 1)
    message(FATAL_ERROR "${cmd} - --json with a long line: rc=${rc} err=${err} out=${out}")
  endif()
endforeach()

# Output that cannot be written (a full disk) is a failure: exit 1 and one line saying so, for
# small answers held in the buffer to the end and for long ones written on the way.
if(EXISTS /dev/full)
  foreach(cmd "--version" "score;李明轩;--db;${db}" "char;李" "almanac;--from;1900-01-31;--to;2100-12-31"
              "festivals;2025" "lunar;2025-05-01" "pillars;2025-05-01 12:00:00" "years;--sign;龙" "help")
    execute_process(COMMAND ${CLI} ${cmd} OUTPUT_FILE /dev/full ERROR_VARIABLE err RESULT_VARIABLE rc)
    if(NOT rc EQUAL 1 OR NOT err MATCHES "^无法写入标准输出: [^\n]+\n$")
      message(FATAL_ERROR "${cmd} > /dev/full: rc=${rc} err=${err}")
    endif()
  endforeach()
  file(WRITE ${WORK}/days.txt "2025-05-01\n2025-05-02\n")
  execute_process(COMMAND ${CLI} almanac - INPUT_FILE ${WORK}/days.txt OUTPUT_FILE /dev/full ERROR_VARIABLE err
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "^无法写入标准输出")
    message(FATAL_ERROR "almanac - > /dev/full: rc=${rc} err=${err}")
  endif()
endif()

# A nearly full disk, as a file size limit of 50 KB gives it (SIGXFSZ ignored, so a write past the
# limit fails as on a full disk): standard output cut short is exit 1 with one line; a card over an
# earlier one fails and leaves it whole, with no temporary file beside it.
set(limited sh -c "trap '' XFSZ && ulimit -f 100 && exec \"$0\" \"$@\"" ${CLI})
execute_process(COMMAND ${CLI} card 王浩然 --out ${WORK}/kept.png RESULT_VARIABLE rc)
file(SHA256 ${WORK}/kept.png before)
foreach(case "almanac,--from,1900-01-31,--to,2100-12-31|无法写入标准输出" "card,李明轩,--out,${WORK}/kept.png|无法写入文件")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 cmd)
  list(GET parts 1 pattern)
  string(REPLACE "," ";" cmd "${cmd}")
  execute_process(COMMAND ${limited} ${cmd} OUTPUT_FILE ${WORK}/limited.out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "^${pattern}[^\n]*\n$")
    message(FATAL_ERROR "${cmd} on a nearly full disk: rc=${rc} err=${err}")
  endif()
endforeach()
file(SHA256 ${WORK}/kept.png after)
file(GLOB left ${WORK}/kept.png.*)
if(NOT before STREQUAL after OR left)
  message(FATAL_ERROR "a card that could not be written changed the earlier one: ${left}")
endif()

# A writer waits while another program stores a batch (here one holding the write lock for 2.5 s,
# longer than SQLite's usual two seconds) instead of giving up: the name is stored.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
execute_process(COMMAND ${Python3_EXECUTABLE} -c "import sqlite3, sys, time
c = sqlite3.connect(sys.argv[1], isolation_level=None)
c.execute('BEGIN IMMEDIATE')
print('locked', flush=True)
time.sleep(2.5)
c.execute('COMMIT')" ${db}
                COMMAND sh -c "read locked && exec \"$0\" \"$@\"" ${CLI} favourites add 李浩然 --surname 李 --db ${db}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULTS_VARIABLE rcs)
if(NOT rcs STREQUAL "0;0" OR NOT out MATCHES "李浩然")
  message(FATAL_ERROR "a writer beside another program's batch: rc=${rcs} out=${out} err=${err}")
endif()
execute_process(COMMAND ${CLI} favourites remove 李浩然 --db ${db} OUTPUT_QUIET)

# An export never renames over a device.
expect_refusal("export to a device" "不是普通文件" export --surname 张 --format csv --out /dev/null --db ${db})
if(NOT EXISTS /dev/null OR IS_DIRECTORY /dev/null)
  message(FATAL_ERROR "/dev/null was replaced")
endif()

# The surname of a name without --surname is the longest listed one: 欧阳娜娜 -> 欧阳.
execute_process(COMMAND ${CLI} score 欧阳娜娜 --json --db ${db} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"surname\": \"欧阳\"")
  message(FATAL_ERROR "score 欧阳娜娜 without --surname: ${out}")
endif()

# report into a folder that cannot be written fails instead of printing a path.
file(WRITE ${WORK}/afile "x")
execute_process(COMMAND ${CLI} report 李明轩 --surname 李 --out ${WORK}/afile/sub --db ${db}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(rc EQUAL 0)
  message(FATAL_ERROR "report to an unwritable folder succeeded: ${out}")
endif()

# Favourites: a surname with LIKE wildcards matches nothing; a name whose GBK bytes hold 0x5F
# (玙) is removed again; list --json escapes the page path.
execute_process(COMMAND ${CLI} favourites add 李玙 --surname 李 --db ${db} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "favourites add 李玙: ${err}")
endif()
execute_process(COMMAND ${CLI} favourites list --surname % --db ${db} OUTPUT_VARIABLE out)
if(NOT out STREQUAL "")
  message(FATAL_ERROR "a % surname listed favourites: ${out}")
endif()
execute_process(COMMAND ${CLI} favourites list --json --db ${db} OUTPUT_VARIABLE out)
if(NOT out MATCHES "\"名字\": \"李玙\"")
  message(FATAL_ERROR "favourites list --json: ${out}")
endif()
execute_process(COMMAND ${CLI} favourites remove 李玙 --db ${db} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "李玙 could not be removed: ${out}")
endif()
execute_process(COMMAND ${CLI} favourites add 李明 --surname 李 --db ${db})
execute_process(COMMAND ${CLI} favourites remove-surname % --db ${db} OUTPUT_VARIABLE out)
execute_process(COMMAND ${CLI} favourites list --db ${db} OUTPUT_VARIABLE out)
if(NOT out MATCHES "李明")
  message(FATAL_ERROR "remove-surname % removed other favourites: ${out}")
endif()
execute_process(COMMAND ${CLI} favourites remove-surname 李 --db ${db} RESULT_VARIABLE rc)
execute_process(COMMAND ${CLI} favourites list --db ${db} OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "remove-surname 李 left: ${out}")
endif()

# A NUL byte inside a batch name is refused; the next line still counts.
execute_process(COMMAND printf "\\344\\270\\255\\000\\346\\230\\216\\n\\346\\235\\216\\346\\230\\216\\n"
                COMMAND ${CLI} check - --json --db ${db} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(rc EQUAL 0 OR NOT err MATCHES "空字符" OR NOT out MATCHES "李明")
  message(FATAL_ERROR "a NUL byte in a batch name: rc=${rc} err=${err} out=${out}")
endif()

# An export from a table that lost a needed column is damage, not a file of empty cells.
find_program(SQLITE3 sqlite3)
if(SQLITE3)
  # Newer reference data that cannot be written in (the disk nearly full) leaves the older data in
  # use: the favourites are listed and exported, the reason is said once, and a later start with
  # room refreshes.
  set(ENV{XDG_DATA_HOME} ${WORK}/upgrade)
  execute_process(COMMAND ${CLI} favourites add 李明轩 --surname 李 OUTPUT_QUIET RESULT_VARIABLE rc)
  file(GLOB_RECURSE data ${WORK}/upgrade/newdata.dll)
  execute_process(COMMAND ${SQLITE3} ${data} "PRAGMA user_version = 4" RESULT_VARIABLE rc2)
  if(NOT rc EQUAL 0 OR NOT rc2 EQUAL 0)
    message(FATAL_ERROR "could not make an older data folder: ${rc} ${rc2}")
  endif()
  foreach(cmd "favourites;list" "export;--surname;李;--format;csv;--out;${WORK}/upgrade.csv")
    execute_process(COMMAND ${limited} ${cmd} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR NOT err MATCHES "^未能更新参考数据[^\n]*\n$" OR out STREQUAL "")
      message(FATAL_ERROR "${cmd} with no room for the refresh: rc=${rc} err=${err} out=${out}")
    endif()
  endforeach()
  execute_process(COMMAND ${CLI} favourites list OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  execute_process(COMMAND ${SQLITE3} ${data} "PRAGMA user_version" OUTPUT_VARIABLE version)
  file(GLOB left ${WORK}/upgrade/divuza/data/newdata.*tmp*)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "李明轩" OR version EQUAL 4 OR left)
    message(FATAL_ERROR "the refresh with room: rc=${rc} err=${err} version=${version} left=${left}")
  endif()
  unset(ENV{XDG_DATA_HOME})

  file(COPY_FILE ${db} ${WORK}/dropped.db)
  execute_process(COMMAND ${CLI} combine --surname 张 --chars 伟杰 --db ${WORK}/dropped.db OUTPUT_QUIET)
  execute_process(COMMAND ${SQLITE3} ${WORK}/dropped.db "ALTER TABLE 生成名字 DROP COLUMN 五格" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not drop the column")
  endif()
  expect_refusal("export without 五格" "数据库已损坏" export --surname 张 --format csv --out ${WORK}/dropped.csv
                 --db ${WORK}/dropped.db)
  if(EXISTS ${WORK}/dropped.csv)
    message(FATAL_ERROR "an export was written from a damaged table")
  endif()
endif()
