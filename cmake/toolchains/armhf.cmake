# 32-bit ARM (hard float) handhelds and firmware with a 32-bit userland.
# See debian-sysroot.cmake.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(SPARKWIRE_TARGET_TRIPLET arm-linux-gnueabihf)
set(SPARKWIRE_QEMU qemu-arm)
set(SPARKWIRE_DEVICE_ARCH armhf)
include(${CMAKE_CURRENT_LIST_DIR}/debian-sysroot.cmake)
