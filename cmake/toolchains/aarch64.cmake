# 64-bit ARM handhelds (RK3326, RK3566, H700 and the like), the most common
# today. See debian-sysroot.cmake.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(SPARKWIRE_TARGET_TRIPLET aarch64-linux-gnu)
set(SPARKWIRE_QEMU qemu-aarch64)
set(SPARKWIRE_DEVICE_ARCH aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-sysroot.cmake)
