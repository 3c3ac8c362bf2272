# Installing krntools (cmake --install) and its Debian package (cpack -G DEB).
#
#   <prefix>/lib/krntools/krntools               the program
#   <prefix>/lib/krntools/Protocol_Buttons.cfg   its catalogue, beside it (the program reads it there)
#   <prefix>/lib/krntools/krntools.qch           its manual (Qt help), beside it too
#   <prefix>/share/man/man1/krntools.1           the manual page of the command line
#   <prefix>/bin/krntools                        -> ../lib/krntools/krntools
#   <prefix>/share/applications/krntools.desktop
#   <prefix>/share/icons/hicolor/scalable/apps/krntools.svg
#   <prefix>/share/mime/packages/krntools.xml    the *.krn document type
include(GNUInstallDirs)

set(KRN_INSTALL_PROGRAM_DIR "${CMAKE_INSTALL_LIBDIR}/krntools")
install(TARGETS krntools RUNTIME DESTINATION "${KRN_INSTALL_PROGRAM_DIR}")
install(FILES "${PROJECT_SOURCE_DIR}/resources/Protocol_Buttons.cfg" DESTINATION "${KRN_INSTALL_PROGRAM_DIR}")
install(FILES "$<TARGET_PROPERTY:krn_manual,KRN_MANUAL_FILE>" DESTINATION "${KRN_INSTALL_PROGRAM_DIR}")
install(FILES "$<TARGET_PROPERTY:krn_manpage,KRN_MAN_PAGE>" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(CODE "
  set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/krntools\")
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(REMOVE \"\${link}\")
  file(CREATE_LINK \"../${KRN_INSTALL_PROGRAM_DIR}/krntools\" \"\${link}\" SYMBOLIC)
  message(STATUS \"Installing: \${link}\")
")
install(FILES "${PROJECT_SOURCE_DIR}/resources/krntools.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${PROJECT_SOURCE_DIR}/resources/icons/krntools.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${PROJECT_SOURCE_DIR}/resources/krntools-mime.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages"
        RENAME krntools.xml)

set(CPACK_PACKAGE_NAME "krntools")
set(CPACK_PACKAGE_VENDOR "Vesk")
set(CPACK_PACKAGE_CONTACT "KRN Programming Tools <support@krntools.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configuration tool for KRN addressable fire-alarm control panels")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON) # a package made from a build with debugging information ships without it
set(CPACK_DEBIAN_PACKAGE_SECTION "electronics")
# The libraries the program links come from dpkg-shlibdeps (the window system plugins come with
# libqt6gui6); the document type and the menu entry are registered when the tools are there.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The manual's help engine reads its files through Qt's SQLite driver, a plugin no library links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${PROJECT_SOURCE_DIR}/resources/debian/postinst;${PROJECT_SOURCE_DIR}/resources/debian/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
