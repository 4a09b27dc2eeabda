# What makes Grymka ++ a desktop application on Linux: the menu entry, the hicolor icons and the
# AppStream metainfo, and a Debian package of the whole install (`make package`).

set(GRYMKA_APP_ID example.grymka.Grymka)  # reverse DNS of the home page's domain
set(GRYMKA_PACKAGE_MAINTAINER "The Grymka ++ authors <grymka@grymka.example>" CACHE STRING
    "Maintainer field of the Debian package (Name <address>)")

configure_file(${GRYMKA_APP_ID}.metainfo.xml.in ${GRYMKA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${GRYMKA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${GRYMKA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/grymka-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME grymka.png)
endforeach()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GRYMKA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${GRYMKA_HOME_PAGE}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Grymka ++ answers one question: what does an emoticon such as :-) mean?
Pick one from the list and its meaning appears below it; Filtr narrows the
list to the emoticons that begin with a text you type. The user interface
is in Polish.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its display plugins at run time, so shlibdeps cannot see them; without them the
# program cannot open a window. The Polish translations give Qt's own dialogs Polish buttons.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# A colour emoji font draws the emoji section of the dictionary.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-noto-color-emoji")
