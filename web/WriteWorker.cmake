# Writes SITE/sw.js from the template WORKER: the list of the site's files to keep, and a cache
# name from their contents, so that every build with other files has a cache of its own.
# cmake -DWORKER=sw.js -DSITE=site -P WriteWorker.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${SITE}" "${SITE}/*")
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(digests "")
set(list "'./'")
foreach(file IN LISTS files)
  file(SHA256 "${SITE}/${file}" digest)
  string(APPEND digests "${file} ${digest}\n")
  string(APPEND list ", '${file}'")
endforeach()
string(SHA256 hash "${digests}")
string(SUBSTRING "${hash}" 0 16 hash)
file(READ "${WORKER}" worker)
string(REPLACE "@CONTENT_HASH@" "${hash}" worker "${worker}")
string(REPLACE "@FILES@" "${list}" worker "${worker}")
file(WRITE "${SITE}/sw.js" "${worker}")
