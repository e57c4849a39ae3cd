# Whether the C++ compiler, with the flags it is given, links a static position-independent
# binary. Not every C library ships the start-up file for one (s390x's has no rcrt1.o), and the
# linker says so only when the program links. The answer is kept in the cache, with the linker's
# reason when it is no, for one configure to the next.
function(checkStaticPie linksVar reasonVar)
  if(NOT DEFINED CACHE{STATIC_PIE_LINKS})
    # What the program needs of the runtime: the C++ library, and exceptions thrown and caught.
    try_compile(links SOURCE_FROM_CONTENT staticPie.cpp [[
#include <stdexcept>
#include <string>
int main(int argc, char**) {
  try {
    throw std::runtime_error(std::string(static_cast<std::size_t>(argc), 'x'));
  } catch (const std::exception& e) {
    return e.what()[0] == 'x' ? 0 : 1;
  }
}
]]
      COMPILE_DEFINITIONS ${CMAKE_CXX_COMPILE_OPTIONS_PIE}
      LINK_OPTIONS -static-pie
      OUTPUT_VARIABLE output)
    set(reason "")
    if(NOT links)
      # The linker's own words, from its first error line, or the compiler's.
      string(REGEX MATCH "[^\n]*(cannot find|not found|undefined reference|error)[^\n]*" reason
             "${output}")
      string(REGEX REPLACE "^.*/bin/" "" reason "${reason}")
      string(STRIP "${reason}" reason)
    endif()
    set(STATIC_PIE_LINKS ${links} CACHE INTERNAL "Whether the compiler links a static-pie binary")
    set(STATIC_PIE_FAILURE "${reason}" CACHE INTERNAL "Why the compiler links no static-pie binary")
  endif()
  set(${linksVar} ${STATIC_PIE_LINKS} PARENT_SCOPE)
  set(${reasonVar} "${STATIC_PIE_FAILURE}" PARENT_SCOPE)
endfunction()
