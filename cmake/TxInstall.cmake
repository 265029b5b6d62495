# The installation and the Debian package.
#
#   cmake --install build --prefix /usr/local
#   (cd build && cpack -G DEB)
#
# Programs in bin; the language file and the help files in share/tarnix,
# where the programs look for them when they are not beside the program;
# the man pages in share/man; the example configuration and the unattended
# set-ups of contrib/ in share/doc/tarnix/examples. Nothing is installed into a
# configuration directory: each sysop keeps TARNIX.CFG and TARNIX.BIN in the
# directory that TARNIX_HOME names.

install(TARGETS tarnix nlsetup nlquery RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/bin/nlsetup.lng DESTINATION ${TX_DATA_DIR})
# The help document and its index, once the build makes them: whoever adds
# them appends them to this property.
get_property(TX_HELP_FILES GLOBAL PROPERTY TX_HELP_FILES)
if(TX_HELP_FILES)
  install(FILES ${TX_HELP_FILES} DESTINATION ${TX_DATA_DIR})
endif()
install(FILES man/tarnix.1 man/nlsetup.1 man/nlquery.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES man/tarnix.cfg.5 DESTINATION ${CMAKE_INSTALL_MANDIR}/man5)
install(FILES contrib/README DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES contrib/TARNIX.CFG contrib/crontab contrib/tarnix.service contrib/tarnix.timer
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The version the programs show in their banner and log lines.
set(CPACK_PACKAGE_NAME tarnix)
set(CPACK_PACKAGE_VERSION 2.03i)
set(CPACK_PACKAGE_CONTACT "Tarnix developers <tarnix@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "FidoNet nodelist processor: updates nodelists, compiles index files")
set(CPACK_PACKAGE_DESCRIPTION "tarnix finds new nodelists and nodediffs in the inbound, applies them,
files the generations and compiles the configured lists into the index
files of FidoNet mailers, mail readers and board programs (Version7,
Frontdoor, GoldEd and others). nlsetup turns the text configuration
TARNIX.CFG into the binary TARNIX.BIN that tarnix loads.")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# The build keeps its debugging information; the package does not.
set(CPACK_STRIP_FILES TRUE)
# dpkg-shlibdeps finds the libraries the programs link: the C and C++
# run-times and ncurses.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The archivers unpack and pack the nodelists and nodediffs; a system can
# run without them (compiling only), so they are recommended, not required:
# ZIP, ARJ, LHA and ARC are what nodelists travel in. unar reads PAK, RAR
# and ZOO, and jlha-utils makes LHA archives.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "zip, unzip, arj, lhasa, arc")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "unar, jlha-utils")
set(CPACK_GENERATOR DEB)
include(CPack)
