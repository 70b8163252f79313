# Cross build for 64-bit ARM Linux with Debian's cross toolchain and multiarch libraries
# (scripts/arm64.sh installs them). Programs built here run on this machine through qemu:
# CMake runs build-time tools, gtest's test discovery and the tests themselves through it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Libraries and packages come only from the arm64 multiarch folders; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/lib/aarch64-linux-gnu /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# "-L /" lets qemu find the arm64 loader and libraries where multiarch put them. (The cross
# package's own sysroot, /usr/aarch64-linux-gnu, makes threaded programs hang: its loader
# does not match multiarch's libc.)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64;-L;/)
