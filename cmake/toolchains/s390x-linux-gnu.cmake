# 64-bit IBM Z, big-endian, with Debian's cross compiler; its binaries run under qemu-s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(debianTriplet s390x-linux-gnu)
set(qemuUser qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debianCross.cmake)
