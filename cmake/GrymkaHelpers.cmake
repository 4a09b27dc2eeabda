# grymka_add_gtest(name source... LIBS lib...): a GoogleTest program registered with CTest.
function(grymka_add_gtest name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "GRYMKA_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()

# grymka_add_qtest(name source... LIBS lib...): a Qt Test program run offscreen, labelled qt
# (see grymka_label_qt_test).
function(grymka_add_qtest name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GRYMKA_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
        TIMEOUT 120)
    grymka_label_qt_test(${name})
endfunction()

# grymka_label_qt_test(name): the Qt Test program <name> (target and test of that name) is one of
# those the Windows build runs under Wine: its test gets the label qt (ctest -L qt) and target
# qt_tests builds it. On Windows, Qt's Polish texts go beside it, where the program looks for
# them (GRYMKA_QT_POLISH_TRANSLATION, packaging/windows.cmake).
function(grymka_label_qt_test name)
    set_property(TEST ${name} APPEND PROPERTY LABELS qt)
    if(NOT TARGET qt_tests)
        add_custom_target(qt_tests)
    endif()
    add_dependencies(qt_tests ${name})
    if(WIN32 AND GRYMKA_QT_POLISH_TRANSLATION)
        add_custom_command(TARGET ${name} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${name}>/translations
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${GRYMKA_QT_POLISH_TRANSLATION}
                    $<TARGET_FILE_DIR:${name}>/translations/
            VERBATIM)
    endif()
endfunction()

# grymka_install_beside_dictionary(target [NO_PATH_LINK]): the program, grymka-cli and the
# desktop search service read grymy.dat from their own folder. The build folder gets a copy of
# the dictionary beside the target (a target of its own, so an edited dictionary arrives without
# relinking the program); an install puts the target in a folder of its own, <prefix>/lib/grymka,
# with a link <prefix>/bin/<target> on the PATH unless NO_PATH_LINK (a program nobody types). On
# Windows the install is a folder of its own (packaging/windows.cmake): the programs at its top,
# beside the DLLs and Qt's plugin folders.
include(GNUInstallDirs)
if(WIN32)
    set(GRYMKA_PROGRAM_DIR .)
else()
    set(GRYMKA_PROGRAM_DIR lib/grymka)
endif()
function(grymka_install_beside_dictionary target)
    cmake_parse_arguments(ARG "NO_PATH_LINK" "" "" ${ARGN})
    add_custom_target(${target}_dictionary ALL
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${GRYMKA_DICTIONARY_FILE}
                $<TARGET_FILE_DIR:${target}>/grymy.dat
        VERBATIM)
    add_dependencies(${target}_dictionary grymy_dat ${target})
    # Building the program alone (--target grymka) makes the dictionary too.
    add_dependencies(${target} grymy_dat)
    install(TARGETS ${target} RUNTIME DESTINATION ${GRYMKA_PROGRAM_DIR})
    if(NOT WIN32 AND NOT ARG_NO_PATH_LINK)
        install(CODE "
            set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
            file(MAKE_DIRECTORY \"\${bin}\")
            file(CREATE_LINK ../${GRYMKA_PROGRAM_DIR}/${target} \"\${bin}/${target}\" SYMBOLIC)
            message(STATUS \"Installing: \${bin}/${target} -> ../${GRYMKA_PROGRAM_DIR}/${target}\")")
    endif()
endfunction()
