# The Windows build: the program's sources against the platform's own headers and
# import libraries, resources through windres.
enable_language(RC)
add_compile_options(-Wall -Wno-unused-parameter)
add_executable(murrelin WIN32 ${MURRELIN_APP_SOURCES} ${MURRELIN_ENTRY_SOURCE}
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/murrelin.rc)
target_include_directories(murrelin PRIVATE compat/mingw ${MURRELIN_APP_INCLUDES})
target_link_libraries(murrelin PRIVATE d3dx9 d3d9 comctl32 comdlg32 winmm advapi32 gdi32 user32 kernel32)
target_link_options(murrelin PRIVATE -static-libgcc -static-libstdc++ -static)
