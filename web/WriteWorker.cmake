# Writes SITE/sw.js from the template WORKER: the list of the site's files to keep, and a cache
# name from their contents, so that every build with other files has a cache of its own.
# cmake -DWORKER=sw.js -DSITE=site -P WriteWorker.cmake
set(files index.html zellaro.js zellaro.wasm manifest.webmanifest icons/web-192.png icons/web-512.png
          icons/web-maskable-512.png icons/web-apple-touch-180.png)
set(digests "")
set(list "'./'")
foreach(file IN LISTS files)
  if(NOT EXISTS "${SITE}/${file}")
    message(FATAL_ERROR "${SITE}/${file} is missing")
  endif()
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
