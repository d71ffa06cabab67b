// The executable's code lives in its libraries; CMake needs one source of its own.
