# The file formats and the diagnostics they report through, as one library for
# the tests, fuzz targets and benchmarks that exercise the formats without windows.
if(NOT TARGET murrelin_formats)
    file(GLOB formats_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/formats/*.cpp)
    add_library(murrelin_formats STATIC ${formats_sources}
        ${PROJECT_SOURCE_DIR}/framework/LogLine.cpp
        ${PROJECT_SOURCE_DIR}/framework/TraceCalls.cpp
        ${PROJECT_SOURCE_DIR}/framework/SubstringHelpers.cpp)
    target_include_directories(murrelin_formats PUBLIC ${PROJECT_SOURCE_DIR}/formats ${PROJECT_SOURCE_DIR}/framework)
endif()
