# divuza-cli installed as the package installs it (the "cli" component: the program and the card
# module) finds the card module in the package's library folder and draws a card.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --component cli --prefix ${WORK}/usr
                OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install gave ${rc}")
endif()
file(GLOB_RECURSE modules ${WORK}/usr/lib/*.so)
list(FILTER modules INCLUDE REGEX "/libdivuza-card\\.so$")
if(NOT modules OR EXISTS ${WORK}/usr/bin/libdivuza-card.so)
  message(FATAL_ERROR "the card module is not in the library folder: ${modules}")
endif()
set(ENV{XDG_DATA_HOME} ${WORK}/data)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
execute_process(COMMAND ${WORK}/usr/bin/divuza-cli card 李明轩 --surname 李 --out ${WORK}/c.png
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(READ ${WORK}/c.png head LIMIT 8 HEX)
if(NOT rc EQUAL 0 OR NOT head STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "installed card: rc=${rc} err=${err}")
endif()
file(REMOVE_RECURSE ${WORK})
