# Cross toolchain for the 32-bit Windows program.
# The win32 thread model matters: its static runtime imports nothing newer
# than Windows XP, while the posix model pulls in winpthreads and with it
# Vista-only functions such as GetTickCount64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ZVP_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER   ${ZVP_MINGW_PREFIX}-gcc-win32)
set(CMAKE_CXX_COMPILER ${ZVP_MINGW_PREFIX}-g++-win32)
set(CMAKE_RC_COMPILER  ${ZVP_MINGW_PREFIX}-windres)
set(CMAKE_OBJDUMP      ${ZVP_MINGW_PREFIX}-objdump)
set(CMAKE_OBJCOPY      ${ZVP_MINGW_PREFIX}-objcopy)
set(CMAKE_STRIP        ${ZVP_MINGW_PREFIX}-strip)
set(CMAKE_ADDR2LINE    ${ZVP_MINGW_PREFIX}-addr2line)

set(CMAKE_FIND_ROOT_PATH /usr/${ZVP_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every executable carries its C and C++ runtimes, so it runs with no DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
