// What opening a mesh file came to. Every result but Opened leaves the
// current mesh, its points, edges and image as they were.
#pragma once

enum class MeshOpenResult {
    Opened,
    CannotOpen,  // the file cannot be opened for reading
    Unreadable,  // not a mesh the program can read, or damaged
    Empty,       // a sound .3ds file without a mesh in it
    TooLarge,    // more vertices or faces than one mesh with 16-bit indices holds
};
