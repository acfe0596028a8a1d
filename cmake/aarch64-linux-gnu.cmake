# Cross-build for 64-bit Arm Linux with Debian's cross compiler, against Debian's arm64 packages
# unpacked into a sysroot of the project's own (scripts/test-arm64 makes it). Programs run
# through qemu-user, so ctest runs the tests as they would run on the phone's processor.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

if(NOT TG_ARM64_SYSROOT)
  set(TG_ARM64_SYSROOT ${CMAKE_CURRENT_LIST_DIR}/../build/arm64-sysroot)
endif()
get_filename_component(TG_ARM64_SYSROOT ${TG_ARM64_SYSROOT} ABSOLUTE)
set(CMAKE_SYSROOT ${TG_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH ${TG_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(ENV{PKG_CONFIG_SYSROOT_DIR} ${TG_ARM64_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR}
    "${TG_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${TG_ARM64_SYSROOT}/usr/share/pkgconfig")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${TG_ARM64_SYSROOT})
