# Run by `cmake --install` (packaging/linux.cmake): writes the D-Bus file that lets the session bus
# start the desktop search service, now that the program's full path is known. dbus-daemon splits
# Exec as a shell does, so the path stands in single quotes (a quote in it as '\''): a prefix
# with spaces in it works. Set by the caller: grymka_service_template, grymka_service_program
# and grymka_service_file (both relative to the prefix).
set(program "${CMAKE_INSTALL_PREFIX}/${grymka_service_program}")
string(REPLACE "'" "'\\''" program "${program}")
set(GRYMKA_SEARCH_PROVIDER "'${program}'")
set(service "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${grymka_service_file}")
file(READ "${grymka_service_template}" template)
file(CONFIGURE OUTPUT "${service}" CONTENT "${template}" @ONLY)
message(STATUS "Installing: ${service}")
