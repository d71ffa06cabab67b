# The Windows build: the program's sources against the platform's own headers and
# import libraries (MinGW's D3DX header completed by compat/mingw), resources
# through windres.
enable_language(RC)
# Window procedures and callbacks take the parameters the platform fixes, many unused.
add_compile_options(-Wall -Wextra -Wno-unused-parameter)
include_directories(BEFORE ${CMAKE_CURRENT_SOURCE_DIR}/compat/mingw)
set(MURRELIN_PLATFORM_LIBS d3dx9 d3d9 comctl32 comdlg32 winmm advapi32 gdi32 user32 kernel32)
