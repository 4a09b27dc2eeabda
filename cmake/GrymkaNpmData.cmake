# Data from the npm packages pinned in cmake/npm-packages.txt. scripts/install-deps.sh fetches
# their tarballs into GRYMKA_NPM_CACHE; the configure checks each against its pin and unpacks
# the files the build reads into the build folder. No node_modules, nothing of theirs committed.
#
#   grymka_npm_package(<name> <out_var> [FILES <pattern>...] [HINT <text>])
#
# sets <out_var> to the folder holding the package's files (the tarball's package/ folder),
# <out_var>_VERSION to its pinned version, and <out_var>_STAMP to a file rewritten whenever the
# files are unpacked again (for a custom command to depend on). FILES limits the unpacking to
# paths inside the package (wildcards allowed: "annotations/pl/*"); without it the whole package
# is unpacked. A package that is not fetched, or whose tarball does not match its pin, stops the
# configure with a message naming it and the command that fetches it; HINT adds a sentence to
# that message.

set(GRYMKA_NPM_PINS ${CMAKE_CURRENT_LIST_DIR}/npm-packages.txt CACHE FILEPATH
    "The pinned npm packages (name, version, integrity)")
if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(_grymka_npm_default_cache "$ENV{XDG_CACHE_HOME}/grymka/npm")
else()
    set(_grymka_npm_default_cache "$ENV{HOME}/.cache/grymka/npm")
endif()
set(GRYMKA_NPM_CACHE ${_grymka_npm_default_cache} CACHE PATH
    "The folder scripts/install-deps.sh fetches the pinned npm packages into")

# npm writes integrity values in base64; CMake hashes in hex.
function(_grymka_hex_to_base64 hex out_var)
    set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
    string(LENGTH "${hex}" length)
    set(result "")
    set(at 0)
    while(at LESS length)
        string(SUBSTRING "${hex}" ${at} 6 chunk)
        string(LENGTH "${chunk}" digits)
        # A short last chunk is padded with zero bits; its missing characters become "=".
        math(EXPR value "0x${chunk} << (4 * (6 - ${digits}))")
        math(EXPR kept "${digits} / 2 + 1")
        foreach(shift 18 12 6 0)
            if(kept GREATER 0)
                math(EXPR index "(${value} >> ${shift}) & 63")
                string(SUBSTRING "${alphabet}" ${index} 1 char)
                string(APPEND result "${char}")
                math(EXPR kept "${kept} - 1")
            else()
                string(APPEND result "=")
            endif()
        endforeach()
        math(EXPR at "${at} + 6")
    endwhile()
    set(${out_var} "${result}" PARENT_SCOPE)
endfunction()

# The pinned version and integrity value of a package; stops when it has no pin.
function(_grymka_npm_pin name version_var integrity_var)
    file(STRINGS ${GRYMKA_NPM_PINS} lines)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "#.*" "" line "${line}")
        string(REGEX MATCHALL "[^ \t]+" fields "${line}")
        list(LENGTH fields count)
        if(count EQUAL 3)
            list(GET fields 0 pinned)
            if(pinned STREQUAL name)
                list(GET fields 1 version)
                list(GET fields 2 integrity)
                set(${version_var} ${version} PARENT_SCOPE)
                set(${integrity_var} ${integrity} PARENT_SCOPE)
                return()
            endif()
        endif()
    endforeach()
    message(FATAL_ERROR "npm package ${name} has no pin in ${GRYMKA_NPM_PINS}")
endfunction()

function(grymka_npm_package name out_var)
    cmake_parse_arguments(ARG "" "HINT" "FILES" ${ARGN})
    _grymka_npm_pin(${name} version integrity)
    # npm pack's file name: @scope/name 1.0 -> scope-name-1.0.tgz.
    string(REGEX REPLACE "^@" "" flat ${name})
    string(REPLACE "/" "-" flat ${flat})
    set(tarball ${GRYMKA_NPM_CACHE}/${flat}-${version}.tgz)
    set(fetch "scripts/install-deps.sh npm (part of every group of install-deps.sh)")
    if(NOT EXISTS ${tarball})
        message(FATAL_ERROR "npm package ${name}@${version} is missing: ${tarball} does not exist. "
            "Fetch it with ${fetch}. ${ARG_HINT}")
    endif()
    file(SHA512 ${tarball} hex)
    _grymka_hex_to_base64(${hex} base64)
    if(NOT "sha512-${base64}" STREQUAL integrity)
        message(FATAL_ERROR "npm package ${name}@${version}: ${tarball} does not match the "
            "checksum pinned in ${GRYMKA_NPM_PINS}. Remove it and fetch it again with ${fetch}.")
    endif()

    set(folder ${CMAKE_BINARY_DIR}/npm/${flat}-${version})
    set(patterns "")
    foreach(pattern IN LISTS ARG_FILES)
        list(APPEND patterns "package/${pattern}")
    endforeach()
    # Unpacked again only when the pin or the files asked for change.
    set(stamp "${integrity} ${patterns}")
    set(stamp_file ${folder}/.unpacked)
    set(unpacked "")
    if(EXISTS ${stamp_file})
        file(READ ${stamp_file} unpacked)
    endif()
    if(NOT unpacked STREQUAL stamp)
        file(REMOVE_RECURSE ${folder})
        if(patterns)
            file(ARCHIVE_EXTRACT INPUT ${tarball} DESTINATION ${folder} PATTERNS ${patterns})
        else()
            file(ARCHIVE_EXTRACT INPUT ${tarball} DESTINATION ${folder})
        endif()
        file(WRITE ${stamp_file} "${stamp}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GRYMKA_NPM_PINS} ${tarball})
    set(${out_var} ${folder}/package PARENT_SCOPE)
    set(${out_var}_VERSION ${version} PARENT_SCOPE)
    set(${out_var}_STAMP ${stamp_file} PARENT_SCOPE)
endfunction()
