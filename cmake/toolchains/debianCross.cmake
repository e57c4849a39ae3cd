# What Debian's cross compilers have in common, for the toolchain files beside this one. Each sets
# CMAKE_SYSTEM_PROCESSOR and debianTriplet, the GNU triplet that names the compilers (package
# g++-TRIPLET: TRIPLET-g++ and TRIPLET-gcc) and the folder /usr/TRIPLET that holds the target's C
# library, C++ runtime and dynamic loader; and, where this machine cannot run the target's
# binaries, qemuUser, the name of the user-mode emulator from Debian's qemu-user that runs them,
# loading what they link from that folder. ctest then runs every test through it, and the
# end-to-end tests start the program through it too.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${debianTriplet}-g++)
set(CMAKE_C_COMPILER ${debianTriplet}-gcc)  # GoogleTest's build asks for C too
if(qemuUser)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${qemuUser} -L /usr/${debianTriplet})
endif()
