# Writes OUTPUT, one of the two forms of the page PAGE: with SCRIPT set, the one-file page, whose
# script tag is replaced by the script itself; without, the page a web server serves next to
# zellaro.js. Either way the Content-Security-Policy gets what this form needs: the hashes of
# its inline style and, in the one-file page, of its inline script, so that nothing else inline
# can run or style the page; only the served page links the manifest and may start the service
# worker.
# The page's texts, face, colours and numbers are the program's: @TEXT_Name@, @COLOUR_Name@ and
# @NUMBER_Name@ are put in from TEXTS, the file CMake wrote from the headers.
# cmake -DPAGE=index.html -DTEXTS=texts.cmake [-DSCRIPT=zellaro.js] -DOUTPUT=out.html -P WritePage.cmake

# The base64 form of a hex digest, as CSP writes hashes.
function(hex_to_base64 hex out)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" length)
  set(result "")
  set(at 0)
  while(at LESS length)
    string(SUBSTRING "${hex}" ${at} 6 group)
    string(LENGTH "${group}" groupLength)
    set(padded "${group}000000")
    string(SUBSTRING "${padded}" 0 6 padded)
    math(EXPR value "0x${padded}")
    foreach(shift 18 12 6 0)
      math(EXPR digit "(${value} >> ${shift}) & 63")
      string(SUBSTRING "${alphabet}" ${digit} 1 char)
      string(APPEND result "${char}")
    endforeach()
    if(groupLength EQUAL 2)
      string(REGEX REPLACE "..$" "==" result "${result}")
    elseif(groupLength EQUAL 4)
      string(REGEX REPLACE ".$" "=" result "${result}")
    endif()
    math(EXPR at "${at} + 6")
  endwhile()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(inline_hash text out)
  string(SHA256 hex "${text}")
  hex_to_base64("${hex}" base64)
  set(${out} "'sha256-${base64}'" PARENT_SCOPE)
endfunction()

file(READ ${PAGE} page)
include(${TEXTS})
string(REGEX MATCHALL "@(TEXT|COLOUR|NUMBER)_[A-Za-z0-9]+@" placeholders "${page}")
list(REMOVE_DUPLICATES placeholders)
foreach(placeholder IN LISTS placeholders)
  string(REGEX REPLACE "^@(.*)@$" "\\1" name "${placeholder}")
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "${PAGE}: the program has no ${name}")
  endif()
  # Put in as they are: a text that HTML would read as markup must be escaped first.
  if("${${name}}" MATCHES "[<>&\"]")
    message(FATAL_ERROR "${PAGE}: ${name} holds a character HTML would read as markup")
  endif()
  string(REPLACE "${placeholder}" "${${name}}" page "${page}")
endforeach()
# The style's comments and indentation are for its readers; a visitor loads it without them,
# about 300 of a first visit's bytes.
string(REGEX MATCH "<style>(.*)</style>" style "${page}")
set(css "${CMAKE_MATCH_1}")
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" bare "${css}")
string(REGEX REPLACE "\n *" "\n" bare "${bare}")
string(REGEX REPLACE "\n\n+" "\n" bare "${bare}")
string(REPLACE "<style>${css}</style>" "<style>${bare}</style>" page "${page}")
inline_hash("${bare}" styleHash)

set(tag "<script src=\"zellaro.js\"></script>")
string(FIND "${page}" "${tag}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no ${tag}")
endif()
if(DEFINED SCRIPT)
  file(READ ${SCRIPT} script)
  string(FIND "${script}" "</script" closing)
  if(NOT closing EQUAL -1)
    message(FATAL_ERROR "${SCRIPT} contains </script and cannot be inlined")
  endif()
  set(inline "\n${script}")
  inline_hash("${inline}" scriptHash)
  string(REPLACE "${tag}" "<script>${inline}</script>" page "${page}")
  # The program is inside the page; its loader fetches the wasm from its own data: address. From
  # the disk there is no manifest and no service worker.
  set(sources "script-src ${scriptHash} 'wasm-unsafe-eval'; connect-src data:; img-src data:")
  string(REGEX REPLACE "<!-- served -->.*<!-- /served -->\n" "" page "${page}")
else()
  set(sources "script-src 'self' 'wasm-unsafe-eval'; connect-src 'self'; img-src 'self' data:; manifest-src 'self'; worker-src 'self'")
  string(REGEX REPLACE "<!-- /?served -->\n" "" page "${page}")
endif()
string(REPLACE "@SOURCES@" "${sources}" page "${page}")
string(REPLACE "@STYLE_SRC@" "${styleHash}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
