# draw_artwork(<svg file> <size> <output variable>)
#
# Adds a build step that draws the SVG as a <size> x <size> PNG (rsvg-convert) in the current binary
# folder, and sets <output variable> to the PNG's path.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

# The program's pictures, as SVG: every front-end and the package draw theirs from these.
set(TROVIX_ARTWORK "${PROJECT_SOURCE_DIR}/src/artwork")

function(draw_artwork svg size output)
    get_filename_component(name "${svg}" NAME_WE)
    set(folder "${CMAKE_CURRENT_BINARY_DIR}/artwork")
    set(png "${folder}/${name}-${size}.png")
    add_custom_command(
        OUTPUT "${png}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
        COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output "${png}" "${svg}"
        DEPENDS "${svg}"
        VERBATIM)
    set(${output} "${png}" PARENT_SCOPE)
endfunction()
