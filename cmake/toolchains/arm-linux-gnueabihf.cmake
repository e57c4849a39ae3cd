# 32-bit Arm with hardware floating point (Debian's armhf), with Debian's cross compiler; its
# binaries run under qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(debianTriplet arm-linux-gnueabihf)
set(qemuUser qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debianCross.cmake)
