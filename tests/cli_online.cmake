# divuza-cli online end to end without a network: addresses from --config, refusals, unset
# sites and a site that cannot be reached (each exits 1 and says why).
include(${CMAKE_CURRENT_LIST_DIR}/cmake/cli_test_setup.cmake)

file(WRITE ${WORK}/net.ini "[网络]\r\n搜索地址=http://127.0.0.1:8123/\r\n算命网站=http://127.0.0.1:9\r\n")
expect_output("http://127.0.0.1:8123/s?q=%E6%9D%8E%E6%98%8E\n" online same-name name=李明 --config ${WORK}/net.ini)
expect_output("\"address\":\"http://127.0.0.1:8123/s?q=%E6%9D%8E\"" online same-name name=李 --config ${WORK}/net.ini --json)
expect_output("constellation (my= other=)" online --help)

# Each case: expected exit code, text expected on standard error (or output with --json), arguments.
function(expect_failure code expected)
  execute_process(COMMAND ${CLI} ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL code)
    message(FATAL_ERROR "${ARGN}: exit code ${rc}, expected ${code}\n${out}${err}")
  endif()
  string(FIND "${out}${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${ARGN}: expected '${expected}' in:\n${out}${err}")
  endif()
endfunction()

expect_failure(1 "指纹代码出错，请输入5个x或o的字母" online fingerprint code=xxo --config ${WORK}/net.ini)
expect_failure(1 "请输入正确的手机号码!" online number number=1380013800 kind=手机号 --config ${WORK}/net.ini)
expect_failure(1 "姓氏不能超过两个汉字" online birth-chart surname=欧阳李 given=明 --config ${WORK}/net.ini)
expect_failure(1 "未设置星座网站" online horoscope button=今日运程 sign=Gemini --config ${WORK}/net.ini)
expect_failure(1 "未设置生肖配对网站" online zodiac my=鼠 other=牛)
expect_failure(1 "\"message\":\"无法连接 127.0.0.1:9\"" online blood-type my=A other=B --config ${WORK}/net.ini --json)
expect_failure(1 "\"编辑框血型配对\":\"配对血型：\\r\\n\\r\\n\\r\\n\\r\\n\"" online blood-type my=A other=B
               --config ${WORK}/net.ini --json)
expect_failure(1 "无法读取设置文件" online same-name name=李 --config ${WORK}/missing.ini)
expect_failure(2 "没有这个查询" online weather)
expect_failure(2 "键=值" online zodiac my)
