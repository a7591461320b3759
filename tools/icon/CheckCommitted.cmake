# Fails when an icon committed in COMMITTED differs from what the icon tool TOOL draws now, so
# a change to the drawing cannot ship without its files.
# cmake -DTOOL=zellaro_icon -DCOMMITTED=assets/icon -DOUT=scratch-dir -P CheckCommitted.cmake
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${TOOL}" "${OUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed: ${status}")
endif()
file(GLOB drawn RELATIVE "${OUT}" "${OUT}/*")
if(NOT drawn)
  message(FATAL_ERROR "${TOOL} wrote nothing")
endif()
set(stale)
foreach(name IN LISTS drawn)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}/${name}" "${COMMITTED}/${name}"
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    list(APPEND stale ${name})
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "Not what the tool draws now: ${stale}; regenerate with zellaro_icon ${COMMITTED}")
endif()
