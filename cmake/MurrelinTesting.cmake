# murrelin_add_gtest(name [EACH_CASE] SOURCES a.cpp ... LIBS lib ...): one GoogleTest executable
# with the settings of tests/support/test_process.cpp. The executable is one CTest test: its
# cases run in one process, the layer reset after each. EACH_CASE (cases that start the
# program's entry or its application object, which a process holds once): each case is a
# CTest test of its own, in a process of its own.
find_package(GTest REQUIRED)
include(GoogleTest)
function(murrelin_add_gtest name)
    cmake_parse_arguments(arg "EACH_CASE" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${arg_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/test_process.cpp)
    target_link_libraries(${name} PRIVATE ${arg_LIBS} GTest::gtest GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support ${PROJECT_SOURCE_DIR}/platform)
    if(arg_EACH_CASE)
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
            WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    else()
        target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/session_reset.cpp)
        target_link_libraries(${name} PRIVATE murrelin_platform)
        add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    endif()
endfunction()
