// The program's resources as the layer finds them: each module links a table made
// by the build's resource compiler, which registers itself when the program starts.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat::resources {

struct ResourceRecord {
    uint16_t typeId;       // numbered type (RT_MENU ...), 0 when typeName is used
    const char* typeName;  // named type, upper case, or null
    uint16_t nameId;       // numbered resource, 0 when name is used
    const char* name;      // named resource, upper case, or null
    const unsigned char* data;
    uint32_t size;
};

// A static object of the generated source; registering makes the records findable.
class ResourceRegistration {
public:
    ResourceRegistration(const ResourceRecord* records, size_t count);
};

// Finds a resource by type and name, each either an integer resource (a value
// below 0x10000 in the pointer, as MAKEINTRESOURCE makes) or a text, matched
// without regard to case; "#123" names the number 123. Null when absent.
const ResourceRecord* findResource(const char* type, const char* name);
const ResourceRecord* findResource(uint16_t type, const char* name);

}  // namespace plat::resources
