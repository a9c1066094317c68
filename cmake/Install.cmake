# `cmake --install` (and `make install PREFIX=…`): the host program, libApp and the HEIF
# decoder module beside it, the desktop entry and the icon in the hicolor theme. Everything
# else the program loads at run time is compiled into libApp's resources.
include(GNUInstallDirs)

# libApp is the program's own library, not one for others to link: it goes to a folder of
# the program's, which the installed program finds relative to itself.
set(ZELVANE_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/zelvane)
set_target_properties(Zelvane PROPERTIES INSTALL_RPATH "$ORIGIN/../${ZELVANE_INSTALL_LIBDIR}")
install(TARGETS Zelvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS App ZelvaneHeifDecoder LIBRARY DESTINATION ${ZELVANE_INSTALL_LIBDIR})

# Links open the program only when they use a scheme of our own: the https address of the
# default setting belongs to the browser, which must not hand every web link to us.
string(REGEX MATCH "^[A-Za-z][A-Za-z0-9+.-]*:" ZELVANE_INVITE_LINK_SCHEME "${ZELVANE_INVITE_LINK_URL}")
string(REPLACE ":" "" ZELVANE_INVITE_LINK_SCHEME "${ZELVANE_INVITE_LINK_SCHEME}")
string(TOLOWER "${ZELVANE_INVITE_LINK_SCHEME}" ZELVANE_INVITE_LINK_SCHEME)
if(ZELVANE_INVITE_LINK_SCHEME STREQUAL "" OR ZELVANE_INVITE_LINK_SCHEME MATCHES "^https?$")
    set(ZELVANE_DESKTOP_MIME_TYPE "")
else()
    set(ZELVANE_DESKTOP_MIME_TYPE "MimeType=x-scheme-handler/${ZELVANE_INVITE_LINK_SCHEME};")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/desktop/zelvane.desktop.in ${PROJECT_BINARY_DIR}/desktop/zelvane.desktop @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/desktop/zelvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The app's logo: the drawing itself, and pictures of it at the usual sizes (made from the
# drawing, cmake/desktop/icons/README.md).
install(FILES ${PROJECT_SOURCE_DIR}/app/assets/images/A_Logo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME zelvane.svg)
foreach(size 16 24 32 48 64 128 256 512)
    install(FILES ${PROJECT_SOURCE_DIR}/cmake/desktop/icons/zelvane-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME zelvane.png)
endforeach()
