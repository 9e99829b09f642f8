# cmake -DTEMPLATE=… -DCORE_SCRIPT=… -DPAGE_SCRIPT=… -DTWO_GEARS_SVG=… -DOUTPUT=… -P AssemblePage.cmake
# Puts the core's script, the page's script and the picture into the page's template.
file(READ "${TEMPLATE}" page)
foreach(part CORE_SCRIPT PAGE_SCRIPT TWO_GEARS_SVG)
    file(READ "${${part}}" content)
    string(REPLACE "@${part}@" "${content}" page "${page}")
endforeach()
file(WRITE "${OUTPUT}" "${page}")
