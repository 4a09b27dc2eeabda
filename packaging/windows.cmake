# What a Windows install holds, in one folder: grymka.exe and grymka-cli.exe with grymy.dat beside
# them (app/, cli/), the DLLs they load, the Qt plugins and Qt's Polish texts the program loads at
# run time from beside itself, and the licence texts (licences/, see CMakeLists.txt here).
# `cmake --install` lays out the portable folder; CPack makes the zip and the setup program from
# the same rules.

# Qt loads these from folders beside the program: platforms/qwindows.dll (every window),
# styles/qwindowsvistastyle.dll (the native look), imageformats/qico.dll (the face pictures and the
# window icon are .ico files).
set(qt_plugins Qt6::QWindowsIntegrationPlugin Qt6::QWindowsVistaStylePlugin Qt6::QICOPlugin)
set(installed_plugins)
foreach(plugin IN LISTS qt_plugins)
    get_target_property(plugin_type ${plugin} QT_PLUGIN_TYPE)
    install(FILES $<TARGET_FILE:${plugin}> DESTINATION ${plugin_type})
    list(APPEND installed_plugins ${plugin_type}/$<TARGET_FILE_NAME:${plugin}>)
endforeach()

# Qt's own texts in Polish (the buttons of message boxes and dialogs): from Qt's translations,
# or, for a Qt built without them, from the host's Qt (Debian package qt6-translations-l10n).
get_filename_component(qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)  # Qt6_DIR is <prefix>/lib/cmake/Qt6
find_file(GRYMKA_QT_POLISH_TRANSLATION qtbase_pl.qm
    PATHS ${qt_prefix}/translations /usr/share/qt6/translations
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
    DOC "Qt's Polish texts (qtbase_pl.qm), shipped in translations/")
if(NOT GRYMKA_QT_POLISH_TRANSLATION)
    message(FATAL_ERROR "No qtbase_pl.qm in Qt's translations: install Debian's "
        "qt6-translations-l10n or name the file with -DGRYMKA_QT_POLISH_TRANSLATION=<qtbase_pl.qm>")
endif()
install(FILES ${GRYMKA_QT_POLISH_TRANSLATION} DESTINATION translations)

# The terms of the DLLs that ship: Qt (LGPL) and the MinGW runtime, as Debian describes the
# sources a cross build takes them from (Qt for Windows is built from Debian's qt6-base source).
foreach(licence IN ITEMS libqt6core6:Qt.txt gcc-mingw-w64-base:GCC-runtime.txt
                         mingw-w64-common:MinGW-w64.txt)
    string(REPLACE ":" ";" licence ${licence})
    list(GET licence 0 debian_package)
    list(GET licence 1 windows_name)
    if(CMAKE_CROSSCOMPILING AND EXISTS /usr/share/doc/${debian_package}/copyright)
        install(FILES /usr/share/doc/${debian_package}/copyright DESTINATION ${GRYMKA_LICENCE_DIR}
            RENAME ${windows_name})
    endif()
endforeach()

# The DLLs the programs and the plugins import, followed through the imports of each DLL found:
# Qt's from Qt's bin folder, the MinGW runtime's (libstdc++, libgcc, winpthread) from the
# compiler's folders. Windows' own DLLs stay out: those found in Windows' system folder (Wine's
# copy of it when cross-compiling), and the API sets (api-ms-*, ext-ms-*), which are no files.
set(dll_folders $<TARGET_FILE_DIR:Qt6::Core>)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    foreach(runtime_dll IN ITEMS libstdc++-6.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime_dll}
            OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
        # A compiler that does not know the file prints its bare name: then it is on the PATH.
        if(IS_ABSOLUTE "${runtime_path}")
            get_filename_component(runtime_folder ${runtime_path} DIRECTORY)
            list(APPEND dll_folders ${runtime_folder})
        endif()
    endforeach()
endif()
if(CMAKE_HOST_WIN32)
    file(TO_CMAKE_PATH "$ENV{SystemRoot}/System32" windows_system_folder)
else()
    file(GLOB wine_folders /usr/lib/*/wine/x86_64-windows /usr/lib/wine/x86_64-windows
        /usr/lib64/wine/x86_64-windows)
    set(windows_system_folder)
    if(wine_folders)
        list(GET wine_folders 0 windows_system_folder)
    endif()
    if(NOT windows_system_folder)
        message(FATAL_ERROR "No Wine with 64-bit Windows DLLs: they tell Windows' own DLLs from "
            "those that ship (scripts/install-deps.sh windows installs Wine)")
    endif()
endif()
list(APPEND dll_folders ${windows_system_folder})
# As a regular expression, in the spelling found and in lower case (Windows ignores case).
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" system_folder_regex "${windows_system_folder}")
string(TOLOWER "${system_folder_regex}" system_folder_lower_regex)

install(CODE "
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND [==[${CMAKE_OBJDUMP}]==])
    set(folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    set(plugins [==[${installed_plugins}]==])
    list(TRANSFORM plugins PREPEND \"\${folder}/\")
    set(dll_folders [==[${dll_folders}]==])
    # CMake looks a DLL up by its name in lower case, as Windows ignores case; on a Linux file
    # system Qt6Core.dll is then not found. A folder of lower-case links to the DLLs that may
    # ship stands in for their folders, and each link found leads back to its file.
    if(NOT CMAKE_HOST_WIN32)
        set(links [==[${CMAKE_CURRENT_BINARY_DIR}/dlls-by-lower-case-name]==])
        file(REMOVE_RECURSE \${links})
        file(MAKE_DIRECTORY \${links})
        foreach(dll_folder IN LISTS dll_folders)
            if(dll_folder STREQUAL [==[${windows_system_folder}]==])
                continue()
            endif()
            file(GLOB folder_dlls \"\${dll_folder}/*.dll\")
            foreach(dll IN LISTS folder_dlls)
                get_filename_component(name \${dll} NAME)
                string(TOLOWER \${name} name)
                if(NOT EXISTS \${links}/\${name})
                    file(CREATE_LINK \${dll} \${links}/\${name} SYMBOLIC)
                endif()
            endforeach()
        endforeach()
        set(dll_folders \${links} [==[${windows_system_folder}]==])
    endif()
    file(GET_RUNTIME_DEPENDENCIES
        EXECUTABLES [==[$<TARGET_FILE:grymka>]==] [==[$<TARGET_FILE:grymka-cli>]==]
        MODULES \${plugins}
        DIRECTORIES \${dll_folders}
        PRE_EXCLUDE_REGEXES [==[^api-ms-]==] [==[^ext-ms-]==]
        POST_EXCLUDE_REGEXES [==[^${system_folder_regex}/]==] [==[^${system_folder_lower_regex}/]==]
        RESOLVED_DEPENDENCIES_VAR dlls
        UNRESOLVED_DEPENDENCIES_VAR missing)
    if(missing)
        message(FATAL_ERROR \"DLLs found neither with Qt, the MinGW runtime nor Windows: \${missing}\")
    endif()
    set(files)
    foreach(dll IN LISTS dlls)
        file(REAL_PATH \${dll} file)
        list(APPEND files \${file})
    endforeach()
    file(INSTALL \${files} DESTINATION \"\${folder}\")
    # The MinGW runtime's DLLs come with their symbol tables (libstdc++ is ten times its size).
    if(CMAKE_INSTALL_DO_STRIP)
        list(TRANSFORM files REPLACE [==[^.*/]==] \"\${folder}/\")
        foreach(dll IN LISTS files plugins)
            execute_process(COMMAND [==[${CMAKE_STRIP}]==] --strip-unneeded \${dll}
                COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()
")

# The zip and the setup program (cpack -G ZIP, cpack -G NSIS; file names in
# windows-cpack.cmake). The setup program installs into Program Files\Grymka ++ for everyone who
# uses the computer, with the Start-menu shortcuts "Grymka ++" and "Wyjaśnij tekst ze schowka"
# (Ctrl+Alt+G) and an entry in Apps & features; its
# pages speak Polish on a Polish Windows. Its uninstaller removes the files it installed, one by
# one, and the folders they made once empty; the user's own files (%APPDATA%\Grymka, or anything
# added to the program's folder) stay.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/windows-cpack.cmake)
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Grymka ++")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Grymka)
set(CPACK_PACKAGE_EXECUTABLES grymka "Grymka ++")
set(CPACK_NSIS_PACKAGE_NAME "Grymka ++")
set(CPACK_NSIS_DISPLAY_NAME "Grymka ++")
# Lines CPack writes into the script as they are: a 64-bit Unicode setup program (CPack's default
# is a 32-bit one, which a 64-bit Windows without its 32-bit part, like Wine without wine32,
# cannot start), and the name and version along the bottom of each page
# (CPACK_NSIS_BRANDING_TEXT would add a /TRIM option, which makensis takes only on Windows).
set(CPACK_NSIS_DEFINES "Target amd64-unicode\nBrandingText 'Grymka ++ ${PROJECT_VERSION}'")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME grymka.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/faces/frame1.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/faces/frame1.ico)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN grymka.exe)
set(CPACK_NSIS_UNINSTALL_NAME Odinstaluj)
set(CPACK_NSIS_URL_INFO_ABOUT ${GRYMKA_HOME_PAGE})
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# No licence to accept: the licence texts are installed with the program.
set(CPACK_NSIS_IGNORE_LICENSE_PAGE ON)
# A second Start-menu shortcut, "Wyjaśnij tekst ze schowka" with the hotkey Ctrl+Alt+G: Windows
# runs a Start-menu shortcut's hotkey from anywhere, so copying a text and pressing it shows the
# explanation popup. Written into the script as it stands (makensis 3 reads a script in UTF-8);
# the uninstaller deletes it from the folder it found (MUI_TEMP) before that folder is removed
# once empty.
set(GRYMKA_NSIS_CLIPBOARD_LINK "Wyjaśnij tekst ze schowka.lnk")
set(CPACK_NSIS_CREATE_ICONS_EXTRA
    "  CreateShortCut '$SMPROGRAMS\\$STARTMENU_FOLDER\\${GRYMKA_NSIS_CLIPBOARD_LINK}' '$INSTDIR\\grymka.exe' '--wyjasnij-schowek' '$INSTDIR\\grymka.exe' 0 SW_SHOWNORMAL CONTROL|ALT|G")
set(CPACK_NSIS_DELETE_ICONS_EXTRA
    "  Delete '$SMPROGRAMS\\$MUI_TEMP\\${GRYMKA_NSIS_CLIPBOARD_LINK}'")
