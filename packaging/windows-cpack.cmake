# Read by cpack for each generator of the Windows build (CPACK_PROJECT_CONFIG_FILE): the zip
# holds the portable folder Grymka\, the setup program installs the same files.
if(CPACK_GENERATOR STREQUAL "ZIP")
    set(CPACK_PACKAGE_FILE_NAME "grymka-${CPACK_PACKAGE_VERSION}-windows-x64")
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
    set(CPACK_PACKAGING_INSTALL_PREFIX /Grymka)
elseif(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME "grymka-${CPACK_PACKAGE_VERSION}-setup")
endif()
