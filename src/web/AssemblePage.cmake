# cmake -DTEMPLATE=… -DNODE=… -DDESIGN_PRINTER=… -DCORE_SCRIPT=… -DPAGE_SCRIPT=… -DTWO_GEARS_SVG=…
#       -DOUTPUT=… -P AssemblePage.cmake
# Puts the designed window, as markup, as its description and as the media query of a screen too narrow
# for it (all printed by DESIGN_PRINTER under Node.js), the core's script, the page's script and the
# picture into the page's template.
cmake_minimum_required(VERSION 3.22)
file(READ "${TEMPLATE}" page)
foreach(form JSON HTML NARROW)
    string(TOLOWER ${form} argument)
    execute_process(COMMAND "${NODE}" "${DESIGN_PRINTER}" ${argument} OUTPUT_VARIABLE printed RESULT_VARIABLE result)
    string(STRIP "${printed}" printed)
    if(NOT result EQUAL 0 OR printed STREQUAL "")
        message(FATAL_ERROR "${DESIGN_PRINTER} did not print the designed window's ${argument} (${result})")
    endif()
    string(REPLACE "@DESIGN_${form}@" "${printed}" page "${page}")
endforeach()
foreach(part CORE_SCRIPT PAGE_SCRIPT TWO_GEARS_SVG)
    file(READ "${${part}}" content)
    string(REPLACE "@${part}@" "${content}" page "${page}")
endforeach()
file(WRITE "${OUTPUT}" "${page}")
