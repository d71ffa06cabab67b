# murrelin_add_gtest(name SOURCES a.cpp ... LIBS lib ...): one GoogleTest executable,
# each test case a CTest test of its own (so each runs in a process of its own),
# with the settings of tests/support/test_process.cpp.
find_package(GTest REQUIRED)
include(GoogleTest)
function(murrelin_add_gtest name)
    cmake_parse_arguments(arg "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${arg_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/test_process.cpp)
    target_link_libraries(${name} PRIVATE ${arg_LIBS} GTest::gtest GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support ${PROJECT_SOURCE_DIR}/platform)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
