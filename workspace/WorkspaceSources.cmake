# murrelin_workspace_library(name): the image workspace with the controls and
# options it uses, for the tests and benchmarks that drive image panes without
# the application. Each user brings its own ShowErrorBox and RefreshApplicationMesh.
function(murrelin_workspace_library name)
    set(src ${PROJECT_SOURCE_DIR})
    file(GLOB workspace_sources CONFIGURE_DEPENDS ${src}/workspace/*.cpp)
    list(REMOVE_ITEM workspace_sources ${src}/workspace/ApplicationMeshRefresh.cpp)
    file(GLOB control_sources CONFIGURE_DEPENDS ${src}/controls/*.cpp)
    add_library(${name} STATIC ${workspace_sources} ${control_sources}
        ${src}/app/ProcessOptions.cpp ${src}/app/TextHolder.cpp ${src}/framework/StringUtilities.cpp)
    target_include_directories(${name} PUBLIC ${src}/workspace ${src}/controls ${src}/app
        ${src}/framework ${src}/formats ${src}/resources)
    target_link_libraries(${name} PUBLIC murrelin_formats murrelin_platform)
endfunction()
