#include "resources/resource_table.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace plat::resources {
namespace {

struct Module {
    const ResourceRecord* records;
    size_t count;
};

// Function-local, so that registrations made during static initialisation of
// other objects find it constructed.
std::vector<Module>& modules() {
    static std::vector<Module> list;
    return list;
}

bool isInteger(const char* p) { return reinterpret_cast<uintptr_t>(p) < 0x10000; }

bool sameText(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
    return *a == *b;
}

// Matches one key (type or name) of a record against a caller's argument.
bool matches(uint16_t id, const char* text, const char* wanted) {
    if (isInteger(wanted)) return !text && id == static_cast<uint16_t>(reinterpret_cast<uintptr_t>(wanted));
    if (wanted[0] == '#') {
        char* end = nullptr;
        long value = std::strtol(wanted + 1, &end, 10);
        return !text && end && *end == 0 && value >= 0 && value < 0x10000 && id == value;
    }
    return text && sameText(text, wanted);
}

}  // namespace

ResourceRegistration::ResourceRegistration(const ResourceRecord* records, size_t count) {
    modules().push_back({records, count});
}

const ResourceRecord* findResource(const char* type, const char* name) {
    if (!type || !name) return nullptr;
    for (const Module& m : modules())
        for (size_t i = 0; i < m.count; ++i) {
            const ResourceRecord& r = m.records[i];
            if (r.data && matches(r.typeId, r.typeName, type) && matches(r.nameId, r.name, name)) return &r;
        }
    return nullptr;
}

const ResourceRecord* findResource(uint16_t type, const char* name) {
    return findResource(reinterpret_cast<const char*>(static_cast<uintptr_t>(type)), name);
}

}  // namespace plat::resources
