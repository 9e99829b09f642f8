# Cross-compiling the Windows program with Debian's MinGW-w64 (the POSIX-threads flavour, whose C++
# library has std::thread and friends): cmake -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-w64.cmake for 64-bit
# Windows, cmake/MinGW-w64-i686.cmake for 32-bit Windows (which sets TROVIX_MINGW_TARGET first).
if(NOT TROVIX_MINGW_TARGET)
    set(TROVIX_MINGW_TARGET x86_64-w64-mingw32)
endif()
string(REGEX REPLACE "-.*" "" processor "${TROVIX_MINGW_TARGET}")
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${processor})
set(CMAKE_C_COMPILER ${TROVIX_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TROVIX_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${TROVIX_MINGW_TARGET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TROVIX_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
