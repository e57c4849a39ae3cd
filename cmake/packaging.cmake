# Installing and packaging: the binary, its man page, and the files Debian asks of every package.
# Included by CMakeLists.txt, whose staticRuntime says whether the binary is linked static-pie;
# paths are from the top of the source tree.
include(GNUInstallDirs)
install(TARGETS scripter)

# The package's version and maintainer are those of the changelog's latest entry, whose first
# line reads "scripter (VERSION) DISTRIBUTION; urgency=..." and whose trailer " -- NAME <ADDRESS>  DATE".
set(changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} changelogHead LIMIT_COUNT 1)
string(REPLACE "\\;" ";" changelogHead "${changelogHead}")  # one line, not a list
file(STRINGS ${changelog} changelogTrailers REGEX "^ -- ")
list(GET changelogTrailers 0 changelogTrailer)
string(REPLACE "." "\\." versionPattern "${PROJECT_VERSION}")
if(NOT changelogHead MATCHES "^scripter \\(${versionPattern}\\) ")
  message(FATAL_ERROR "packaging/changelog: its latest entry is not of version ${PROJECT_VERSION}: "
                      "${changelogHead}")
endif()
if(NOT changelogTrailer MATCHES "^ -- ([^<>]+ <[^<>]+>)  ")
  message(FATAL_ERROR "packaging/changelog: no maintainer in its trailer: ${changelogTrailer}")
endif()
set(packageMaintainer "${CMAKE_MATCH_1}")

# Debian wants the man page and the changelog compressed, and compressed alike on every build.
find_program(GZIP gzip REQUIRED)
set(compressed)
foreach(file doc/scripter.1 packaging/changelog)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${name}.gz
    COMMAND ${GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/${file} > ${PROJECT_BINARY_DIR}/${name}.gz
    DEPENDS ${file})
  list(APPEND compressed ${PROJECT_BINARY_DIR}/${name}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed})
install(FILES ${PROJECT_BINARY_DIR}/scripter.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(staticRuntime)
  install(FILES packaging/static.lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME scripter)
endif()

# cpack -G DEB in a build folder makes a Debian package of what is installed above; see the
# package and distribution presets.
set(CPACK_PACKAGE_NAME scripter)
set(CPACK_PACKAGE_CONTACT "${packageMaintainer}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Each line at most 80 characters.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Reads test.script from the current directory, prints its line count and runs\n\
its lines: set and add create integer and string variables and add to them,\n\
dump lists them, and debug switches a per-line trace. Output is byte for byte\n\
the same on every run.")
set(CPACK_DEBIAN_PACKAGE_SECTION interpreters)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
