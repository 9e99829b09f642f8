# The 32-bit Windows program, which runs on every Windows PC: 32-bit Windows, 64-bit Windows (WOW64)
# and Windows on ARM (x86 emulation). cmake -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-w64-i686.cmake
set(TROVIX_MINGW_TARGET i686-w64-mingw32)
include("${CMAKE_CURRENT_LIST_DIR}/MinGW-w64.cmake")
