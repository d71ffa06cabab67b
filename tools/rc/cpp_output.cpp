#include "cpp_output.h"

#include <cstdio>

namespace rc {
namespace {

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') out += '\\', out += static_cast<char>(c);
        else if (c < 0x20 || c >= 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else out += static_cast<char>(c);
    }
    return out + "\"";
}

std::string keyFields(const ResourceKey& k) {
    return k.text.empty() ? std::to_string(k.id) + ", nullptr" : "0, " + quoted(k.text);
}

}  // namespace

void writeCppSource(std::ostream& out, const std::vector<Resource>& resources, const std::string& scriptName) {
    out << "// Made by murrelin_rc from " << scriptName << "; not to be edited.\n"
        << "#include \"resources/resource_table.h\"\n\nnamespace {\n\n";
    for (size_t i = 0; i < resources.size(); ++i) {
        const auto& data = resources[i].data;
        out << "const unsigned char kData" << i << "[] = {";
        for (size_t b = 0; b < data.size(); ++b) {
            if (b % 16 == 0) out << "\n   ";
            out << ' ' << static_cast<unsigned>(data[b]) << ',';
        }
        if (data.empty()) out << "0";
        out << "\n};\n";
    }
    out << "\nconst plat::resources::ResourceRecord kRecords[] = {\n";
    for (size_t i = 0; i < resources.size(); ++i)
        out << "    {" << keyFields(resources[i].type) << ", " << keyFields(resources[i].name) << ", kData" << i << ", "
            << resources[i].data.size() << "},\n";
    if (resources.empty()) out << "    {0, nullptr, 0, nullptr, nullptr, 0},\n";
    out << "};\n\nconst plat::resources::ResourceRegistration kRegistration(kRecords, " << resources.size()
        << ");\n\n}  // namespace\n";
}

}  // namespace rc
