# cmake -DTEMPLATE=… -DNODE=… -DDESIGN_PRINTER=… -DCORE_SCRIPT=… -DPAGE_SCRIPT=… -DTWO_GEARS_SVG=…
#       -DOUTPUT=… -P AssemblePage.cmake
# Puts the designed window's description (printed by DESIGN_PRINTER under Node.js), the core's script,
# the page's script and the picture into the page's template.
cmake_minimum_required(VERSION 3.22)
execute_process(COMMAND "${NODE}" "${DESIGN_PRINTER}" OUTPUT_VARIABLE DESIGN_JSON RESULT_VARIABLE printed)
string(STRIP "${DESIGN_JSON}" DESIGN_JSON)
if(NOT printed EQUAL 0 OR DESIGN_JSON STREQUAL "")
    message(FATAL_ERROR "${DESIGN_PRINTER} did not print the designed window (${printed})")
endif()
file(READ "${TEMPLATE}" page)
string(REPLACE "@DESIGN_JSON@" "${DESIGN_JSON}" page "${page}")
foreach(part CORE_SCRIPT PAGE_SCRIPT TWO_GEARS_SVG)
    file(READ "${${part}}" content)
    string(REPLACE "@${part}@" "${content}" page "${page}")
endforeach()
file(WRITE "${OUTPUT}" "${page}")
