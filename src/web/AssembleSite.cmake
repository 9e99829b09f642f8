# cmake -DNODE=… -DDESIGN_PRINTER=… -DWORKER=… -DSITE=… -P AssembleSite.cmake
# Completes the folder for a web server, once its page and icons are in it: the web app manifest (printed
# by DESIGN_PRINTER under Node.js) and the service worker, whose version is that of everything it keeps,
# so that a new page makes a new worker.
cmake_minimum_required(VERSION 3.22)
execute_process(COMMAND "${NODE}" "${DESIGN_PRINTER}" manifest OUTPUT_VARIABLE manifest RESULT_VARIABLE result)
string(STRIP "${manifest}" manifest)
if(NOT result EQUAL 0 OR manifest STREQUAL "")
    message(FATAL_ERROR "${DESIGN_PRINTER} did not print the web app manifest (${result})")
endif()
file(WRITE "${SITE}/manifest.webmanifest" "${manifest}\n")
set(everything "")
foreach(name index.html manifest.webmanifest icon-192.png icon-512.png apple-touch-icon.png)
    file(SHA256 "${SITE}/${name}" sum)
    string(APPEND everything "${sum}")
endforeach()
string(SHA256 version "${everything}")
string(SUBSTRING "${version}" 0 16 version)
file(READ "${WORKER}" worker)
string(REPLACE "@SITE_VERSION@" "${version}" worker "${worker}")
file(WRITE "${SITE}/sw.js" "${worker}")
