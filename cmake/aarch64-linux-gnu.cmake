# Cross build for 64-bit ARM Linux with Debian's cross compiler (g++-aarch64-linux-gnu).
# The target's libraries come from Debian multiarch (/usr/lib/aarch64-linux-gnu), the C
# and C++ runtimes from the cross compiler's own tree (/usr/aarch64-linux-gnu).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries and packages for the target only; programs (python3, tmux) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Test programs run under user-mode emulation; -L lets dynamically linked ones find the
# target's loader and C library.
find_program(LUMENO_QEMU_AARCH64 qemu-aarch64-static)
if(LUMENO_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${LUMENO_QEMU_AARCH64} -L /usr/aarch64-linux-gnu)
endif()
