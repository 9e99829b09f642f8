# cmake -DTEMPLATE=… -DNODE=… -DDESIGN_PRINTER=… -DCORE_SCRIPT=… -DPAGE_SCRIPT=… -DTWO_GEARS_SVG=…
#       -DFLAVOUR=file|site -DOUTPUT=… -P AssemblePage.cmake
# Puts the designed window, as markup, as its description, as the media query of a screen where it
# stands in one column and as its theme colour (all printed by DESIGN_PRINTER under Node.js), the core's
# script, the page's script and the picture into the page's template. The page is the same for a card
# (`file`: it may fetch nothing) and for a web server (`site`: its manifest, icons and worker beside it,
# from its own address).
cmake_minimum_required(VERSION 3.22)
file(READ "${TEMPLATE}" page)
foreach(form JSON HTML NARROW THEME NOSCRIPT NOTSTARTED)
    string(TOLOWER ${form} argument)
    execute_process(COMMAND "${NODE}" "${DESIGN_PRINTER}" ${argument} OUTPUT_VARIABLE printed RESULT_VARIABLE result)
    string(STRIP "${printed}" printed)
    if(NOT result EQUAL 0 OR printed STREQUAL "")
        message(FATAL_ERROR "${DESIGN_PRINTER} did not print the designed window's ${argument} (${result})")
    endif()
    string(REPLACE "@DESIGN_${form}@" "${printed}" page "${page}")
endforeach()
set(policy "default-src 'none'; script-src 'unsafe-inline' 'wasm-unsafe-eval'; style-src 'unsafe-inline'")
if(FLAVOUR STREQUAL "site")
    string(APPEND policy "; img-src 'self' data: blob:; manifest-src 'self'; worker-src 'self'")
    execute_process(COMMAND "${NODE}" "${DESIGN_PRINTER}" links OUTPUT_VARIABLE links RESULT_VARIABLE result)
    string(STRIP "${links}" links)
    if(NOT result EQUAL 0 OR links STREQUAL "")
        message(FATAL_ERROR "${DESIGN_PRINTER} did not print the site's links (${result})")
    endif()
else()
    string(APPEND policy "; img-src data: blob:")
    set(links "<link rel=\"icon\" href=\"data:,\">")
endif()
string(APPEND policy "; connect-src 'none'; form-action 'none'")
string(REPLACE "@PAGE_POLICY@" "${policy}" page "${page}")
string(REPLACE "@PAGE_LINKS@" "${links}" page "${page}")
foreach(part CORE_SCRIPT PAGE_SCRIPT TWO_GEARS_SVG)
    file(READ "${${part}}" content)
    string(REPLACE "@${part}@" "${content}" page "${page}")
endforeach()
file(WRITE "${OUTPUT}" "${page}")
