# 64-bit Arm (Debian's arm64), with Debian's cross compiler; its binaries run under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(debianTriplet aarch64-linux-gnu)
set(qemuUser qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debianCross.cmake)
