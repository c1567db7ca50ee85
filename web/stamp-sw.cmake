# Names the offline copy after the build's files: a changed file makes a new service worker,
# which the browser then installs. cmake -DDIR=<build dir> -DSRC=<web/sw.js> -P stamp-sw.cmake
set(id "")
foreach(f index.html index.js index.wasm index.data draw-size.js page.js manifest.webmanifest)
  if(EXISTS ${DIR}/${f})
    file(SHA256 ${DIR}/${f} h)
    string(APPEND id ${h})
  endif()
endforeach()
string(SHA256 TT_BUILD_ID "${id}")
string(SUBSTRING ${TT_BUILD_ID} 0 16 TT_BUILD_ID)
configure_file(${SRC} ${DIR}/sw.js @ONLY)
