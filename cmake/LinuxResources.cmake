# Resources on Linux: the build's resource compiler (tools/rc) turns a resource
# script into a C++ source whose static object registers the data with the layer.

# murrelin_compile_resources(target script.rc [DEPENDS file ...]): compiles the script
# into the target. Files the script names (icons, bitmaps, headers) go in DEPENDS.
function(murrelin_compile_resources target script)
    cmake_parse_arguments(arg "" "" "DEPENDS" ${ARGN})
    get_filename_component(name ${script} NAME_WE)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_${name}_resources.cpp)
    add_custom_command(OUTPUT ${out}
        COMMAND murrelin_rc ${script} ${out}
        DEPENDS murrelin_rc ${script} ${arg_DEPENDS}
        COMMENT "Compiling resources ${name}.rc for ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${out})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform)
endfunction()

# The program's own resources, for the executable and the tests that need them.
function(murrelin_attach_resources target)
    set(dir ${PROJECT_SOURCE_DIR}/resources)
    murrelin_compile_resources(${target} ${dir}/murrelin.rc
        DEPENDS ${dir}/resource.h ${dir}/toolbar.bmp ${dir}/murrelin.ico)
endfunction()
