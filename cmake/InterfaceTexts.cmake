# The interface's fixed texts, read from session/Texts.h at configure time, so that the files
# written for people (the manual page, LIESMICH.txt) and the tests in other languages quote the
# program rather than a copy of it. Each `inline constexpr std::string_view Name = "…";` becomes
# the CMake variable TEXT_Name (ROFF_Name with unbreakable spaces), and all of them are written to
#   ${CMAKE_BINARY_DIR}/texts/texts.json  {"Name": "…", …}
#   ${CMAKE_BINARY_DIR}/texts/texts.sh    text_Name='…' lines, for `source`
set(zellaroTextsHeader ${PROJECT_SOURCE_DIR}/session/Texts.h)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${zellaroTextsHeader})
file(STRINGS ${zellaroTextsHeader} zellaroTextLines ENCODING UTF-8
     REGEX "^inline constexpr std::string_view [A-Za-z]+ = \"[^\"\\\\]*\";")
set(zellaroTextsJson "")
set(zellaroTextsShell "# Written by CMake from session/Texts.h.\n")
foreach(line IN LISTS zellaroTextLines)
  string(REGEX REPLACE "^inline constexpr std::string_view ([A-Za-z]+) = \"([^\"]*)\";.*$" "\\1" name "${line}")
  string(REGEX REPLACE "^inline constexpr std::string_view ([A-Za-z]+) = \"([^\"]*)\";.*$" "\\2" value "${line}")
  if(value MATCHES "'")
    message(FATAL_ERROR "session/Texts.h: ${name} holds a quote, which texts.sh cannot carry")
  endif()
  set(TEXT_${name} "${value}")
  # In a manual page a quoted text breaks nowhere.
  string(REPLACE " " "\\~" ROFF_${name} "${value}")
  if(zellaroTextsJson)
    string(APPEND zellaroTextsJson ",\n")
  endif()
  string(APPEND zellaroTextsJson "  \"${name}\": \"${value}\"")
  string(APPEND zellaroTextsShell "text_${name}='${value}'\n")
endforeach()
if(NOT DEFINED TEXT_NewGameButton OR NOT DEFINED TEXT_Congratulation)
  message(FATAL_ERROR "session/Texts.h: the interface's texts were not found")
endif()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/texts/texts.json CONTENT "{\n${zellaroTextsJson}\n}\n" @ONLY)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/texts/texts.sh CONTENT "${zellaroTextsShell}" @ONLY)
