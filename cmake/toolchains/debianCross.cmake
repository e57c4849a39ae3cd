# What Debian's cross compilers have in common, for the toolchain files beside this one, each of
# which sets CMAKE_SYSTEM_PROCESSOR first: the compilers are PROCESSOR-linux-gnu-g++ and -gcc
# (package g++-PROCESSOR-linux-gnu), whose C library, C++ runtime and dynamic loader lie in
# /usr/PROCESSOR-linux-gnu. Where this machine cannot run the target's binaries, qemu's user-mode
# emulator of the same name (package qemu-user) runs them, loading them from there: ctest runs
# every test through it, and the end-to-end tests start the program through it too.
set(CMAKE_SYSTEM_NAME Linux)
set(debianTriplet ${CMAKE_SYSTEM_PROCESSOR}-linux-gnu)
set(CMAKE_CXX_COMPILER ${debianTriplet}-g++)
set(CMAKE_C_COMPILER ${debianTriplet}-gcc)  # GoogleTest's build asks for C too
if(NOT runsNatively)
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${CMAKE_SYSTEM_PROCESSOR} -L /usr/${debianTriplet})
endif()
