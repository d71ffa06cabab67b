# murrelin_formats_library(name): the file formats and the diagnostics they
# report through, as one library for the tests, fuzz targets and benchmarks that
# exercise the formats without windows. Each user brings its own ShowErrorBox.
function(murrelin_formats_library name)
    file(GLOB formats_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/formats/*.cpp)
    add_library(${name} STATIC ${formats_sources}
        ${PROJECT_SOURCE_DIR}/framework/LogLine.cpp
        ${PROJECT_SOURCE_DIR}/framework/TraceCalls.cpp
        ${PROJECT_SOURCE_DIR}/framework/SubstringHelpers.cpp)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/formats ${PROJECT_SOURCE_DIR}/framework)
endfunction()
