# grymka_add_gtest(name source... LIBS lib...): a GoogleTest program registered with CTest.
function(grymka_add_gtest name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "GRYMKA_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()

# grymka_add_qtest(name source... LIBS lib...): a Qt Test program run offscreen.
function(grymka_add_qtest name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GRYMKA_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
        TIMEOUT 120)
endfunction()
