# Writes SITE/sw.js, the service worker, from service-worker.js beside this script: the files it
# keeps are every other file of SITE, each with the SHA-256 digest of its content, which it
# checks, and its cache is named after a hash of them all, so that each build with any change
# gets a cache of its own.
# Usage: cmake -DSITE=folder -P service-worker.cmake
file(GLOB files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(digests)
set(names)
foreach(file IN LISTS files)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  list(APPEND names "'${file}': '${digest}'")
  if(file STREQUAL "index.html")
    list(APPEND names "'./': '${digest}'")
  endif()
endforeach()
string(SHA256 site_hash "${digests}")
string(SUBSTRING ${site_hash} 0 16 KAROM_SITE_HASH)
list(JOIN names ", " KAROM_SITE_FILES)
configure_file(${CMAKE_CURRENT_LIST_DIR}/service-worker.js ${SITE}/sw.js @ONLY)
