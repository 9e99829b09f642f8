# add_qt_test(<name> SOURCES <files...> LIBRARIES <targets...> [RUN_UNDER <command...>])
#
# One QtTest program per unit, registered with CTest and run on the offscreen platform so that the
# suite needs no display. RUN_UNDER puts a command in front of the test (a virtual display, say).
find_package(Qt6 REQUIRED COMPONENTS Test)

# The offscreen platform's one screen, as large as a common desktop's (its own is 800 x 600, smaller
# than the window, which then moves and shrinks to fit).
set(OFFSCREEN_PLATFORM "offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/offscreen-screen.json")

function(add_qt_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;RUN_UNDER" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBRARIES})
    add_test(NAME ${name} COMMAND ${ARG_RUN_UNDER} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${OFFSCREEN_PLATFORM}" TIMEOUT 120)
endfunction()
