# Cross build for Windows with Debian's MinGW-w64 compilers of the posix thread model
# (GoogleTest needs std::thread and std::mutex, which the win32 thread model lacks).
# SPANLY_WINDOWS_ARCH: i686, the 32-bit program, or x86_64, the same code as a 64-bit program
# for machines whose Wine cannot run 32-bit programs. The tests run under Wine.
set(SPANLY_WINDOWS_ARCH i686 CACHE STRING "i686 or x86_64")
set(triplet ${SPANLY_WINDOWS_ARCH}-w64-mingw32)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${SPANLY_WINDOWS_ARCH})
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian keeps the 64-bit loader off the PATH.
if(SPANLY_WINDOWS_ARCH STREQUAL "x86_64")
    find_program(SPANLY_WINE NAMES wine64 PATHS /usr/lib/wine)
else()
    find_program(SPANLY_WINE NAMES wine)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/platform/win32/RunUnderWine.sh
                                  ${SPANLY_WINE})
