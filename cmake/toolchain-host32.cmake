# host32: the portable libraries and their host tests built with gcc -m32 and
# UBSan, run under qemu-i386-static (the kernel here runs no 32-bit code).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
# gcc 12 with UBSan at -m32 -O3 warns of a one-byte overflow inside
# vector::push_back's reallocation that is not there: that warning is off.
set(TS_HOST32_FLAGS "-m32 -fsanitize=undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -Wno-stringop-overflow")
set(CMAKE_C_FLAGS_INIT "${TS_HOST32_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${TS_HOST32_FLAGS}")
find_program(TS_QEMU_I386 qemu-i386-static REQUIRED)
# ctest, and custom commands that run a program of this build, go through it.
set(CMAKE_CROSSCOMPILING_EMULATOR ${TS_QEMU_I386})
set(TS_EDITION host32)
# The fuzz targets replay their corpus once instead of fuzzing.
set(TS_FUZZ_REPLAY ON)
