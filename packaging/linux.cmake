# What makes Grymka ++ a desktop application on Linux: the menu entry, the hicolor icons and the
# AppStream metainfo, and a Debian package of the whole install (`make package`).

set(GRYMKA_PACKAGE_MAINTAINER "The Grymka ++ authors <grymka@grymka.example>" CACHE STRING
    "Maintainer field of the Debian package (Name <address>)")

configure_file(${GRYMKA_APP_ID}.metainfo.xml.in ${GRYMKA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${GRYMKA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${GRYMKA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The desktop search service (desktop_search/): the D-Bus file that lets the session bus start
# it, and the files that name it to GNOME Shell's search and to KRunner. Its bus name and path
# are the application's id; the D-Bus file names the installed program by its full path, known
# only when installing (cmake --install --prefix, or /usr in the Debian package).
set(GRYMKA_SEARCH_PATH /${GRYMKA_APP_ID}/SearchProvider)
string(REPLACE . / GRYMKA_SEARCH_PATH ${GRYMKA_SEARCH_PATH})
configure_file(search-provider.ini.in ${GRYMKA_APP_ID}.search-provider.ini @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${GRYMKA_APP_ID}.search-provider.ini
        DESTINATION ${CMAKE_INSTALL_DATADIR}/gnome-shell/search-providers)
configure_file(krunner.desktop.in krunner/${GRYMKA_APP_ID}.desktop @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/krunner/${GRYMKA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/krunner/dbusplugins)
set(GRYMKA_SEARCH_PROVIDER "@GRYMKA_SEARCH_PROVIDER@")  # filled in when installing
configure_file(search-provider.service.in search-provider.service.in @ONLY)
install(CODE "
    set(grymka_service_template \"${CMAKE_CURRENT_BINARY_DIR}/search-provider.service.in\")
    set(grymka_service_program \"${GRYMKA_PROGRAM_DIR}/grymka-search-provider\")
    set(grymka_service_file \"${CMAKE_INSTALL_DATADIR}/dbus-1/services/${GRYMKA_APP_ID}.SearchProvider.service\")
    include(\"${CMAKE_CURRENT_SOURCE_DIR}/install_search_service.cmake\")")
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
