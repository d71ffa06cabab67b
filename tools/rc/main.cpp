// The build's resource compiler for Linux: turns a resource script into a C++
// source whose data the layer's resource functions find by type and name.
//   murrelin_rc <script.rc> <output.cpp>
#include <fstream>
#include <iostream>
#include <sstream>

#include "cpp_output.h"
#include "script_parser.h"
#include "source_text.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: murrelin_rc <script.rc> <output.cpp>\n";
        return 2;
    }
    try {
        auto resources = rc::compileScript(argv[1]);
        std::ostringstream text;
        std::string script = argv[1];
        writeCppSource(text, resources, script.substr(script.find_last_of('/') + 1));
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out << text.str();
        if (!out.flush()) {
            std::cerr << "murrelin_rc: cannot write " << argv[2] << "\n";
            return 1;
        }
    } catch (const rc::ScriptError& e) {
        std::cerr << "murrelin_rc: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
