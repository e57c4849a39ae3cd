# 32-bit x86 (Debian's i386), with Debian's cross compiler; an amd64 machine runs its binaries.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(debianTriplet i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debianCross.cmake)
