// Files that are not X files, or lie about their contents, fail cleanly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "d3dx9/xfile_mapped_file.h"
#include "d3dx9/xfile_mszip.h"
#include "d3dx9/xfile_writer.h"
#include "xfile_test_support.h"

namespace {

using xfile::Geometry;
using xfile::Status;

struct HostileCase {
    const char* name;
    std::string bytes;
};

// Tests named by their case, not by the bytes of the case.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

// Each value becomes two bytes, low byte first, after a binary-encoding header. For example,
// 0x1234 is written as 0x34 and then 0x12.
std::string bin(std::initializer_list<int> words) {  // 16-bit little-endian words
    std::string s = "xof 0303bin 0032";
    for (int w : words) s.push_back(char(w & 0xFF)), s.push_back(char((w >> 8) & 0xFF));
    return s;
}

// A one-triangle mesh whose brace is still open. Cases append a child template and close both
// braces, or leave it open as it is.
const std::string kMeshHead = "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n";

class HostileFile : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileFile, IsRejected) {
    const HostileCase& c = GetParam();
    Geometry g;
    // Any status other than Ok counts as a rejection; which error is returned is not checked.
    EXPECT_NE(Status::Ok, loadText(c.bytes, g)) << c.name;
}

// The cases cover header faults, counts larger than the rest of the file, indices out of range,
// mismatched counts, unknown references, stray or missing braces, deep nesting, and faults in the
// binary and compressed encodings.
INSTANTIATE_TEST_SUITE_P(
    XFile, HostileFile,
    testing::Values(
        HostileCase{"empty", ""},
        HostileCase{"short_header", "xof 0303txt"},
        HostileCase{"wrong_magic", "xog 0303txt 0032 Mesh {}"},
        HostileCase{"wrong_major_version", "xof 0402txt 0032\n"},
        HostileCase{"unknown_encoding", "xof 0303zip 0032\n"},
        HostileCase{"unknown_float_size", "xof 0303txt 0016\n"},
        HostileCase{"no_mesh", "xof 0303txt 0032\nHeader { 1; 0; 1; }\n"},
        HostileCase{"vertex_count_beyond_file", "xof 0303txt 0032\nMesh { 4000000000; 0;0;0;; }"},
        HostileCase{"face_corner_count_beyond_file", "xof 0303txt 0032\nMesh { 1; 0;0;0;; 1; 4294967295; }"},
        HostileCase{"face_index_out_of_range", "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }"},
        HostileCase{"truncated_vertices", "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;"},
        HostileCase{"missing_close_brace", kMeshHead},
        HostileCase{"negative_count", "xof 0303txt 0032\nMesh { -3; 0;0;0;; }"},
        HostileCase{"letters_for_numbers", "xof 0303txt 0032\nMesh { 3; a;b;c;; }"},
        HostileCase{"unterminated_string", kMeshHead + "MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"abc"},
        HostileCase{"normal_count_beyond_file", kMeshHead + "MeshNormals { 400000000; 0;0;1;; 1; 3;0,0,0;; } }"},
        HostileCase{"texture_coordinate_count_beyond_file", kMeshHead + "MeshTextureCoords { 400000000; 0;0;, 1;1;, 0;1;; } }"},
        HostileCase{"material_face_count_beyond_file", kMeshHead + "MeshMaterialList { 1; 400000000; 0;; } }"},
        HostileCase{"duplication_count_beyond_file", kMeshHead + "VertexDuplicationIndices { 400000000; 3; 0,1,2;; } }"},
        HostileCase{"truncated_normal_faces", kMeshHead + "MeshNormals { 3; 0;0;1;, 0;0;1;, 0;0;1;; 1; 3;0,1"},
        HostileCase{"truncated_material_indices", kMeshHead + "MeshMaterialList { 1; 3; 0,"},
        HostileCase{"normal_index_out_of_range_after_shared_faces",
                    "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 2; 3;0,1,2;, 3;0,1,2;;\n"
                    "MeshNormals { 3; 0;0;1;, 0;0;1;, 0;0;1;; 2; 3;0,1,2;, 3;0,1,3;; } }"},
        HostileCase{"normal_face_count_mismatch", kMeshHead + "MeshNormals { 1; 0;0;1;; 2; 3;0,0,0;, 3;0,0,0;; } }"},
        HostileCase{"normal_corner_count_mismatch", kMeshHead + "MeshNormals { 1; 0;0;1;; 1; 4;0,0,0,0;; } }"},
        HostileCase{"normal_index_out_of_range", kMeshHead + "MeshNormals { 1; 0;0;1;; 1; 3;0,0,1;; } }"},
        HostileCase{"fewer_texture_coordinates_than_vertices", kMeshHead + "MeshTextureCoords { 2; 0;0;, 1;1;; } }"},
        HostileCase{"colour_index_out_of_range", kMeshHead + "MeshVertexColors { 1; 7;1;1;1;1;;; } }"},
        HostileCase{"material_index_out_of_range", kMeshHead + "MeshMaterialList { 1; 1; 1;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }"},
        HostileCase{"fewer_materials_than_declared", kMeshHead + "MeshMaterialList { 2; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }"},
        HostileCase{"unknown_material_reference", kMeshHead + "MeshMaterialList { 1; 1; 0;; { Nowhere } } }"},
        HostileCase{"decl_data_size_mismatch", kMeshHead + "DeclData { 1; 1;0;5;0;; 5; 1,2,3,4,5; } }"},
        HostileCase{"decl_data_unknown_type", kMeshHead + "DeclData { 1; 40;0;5;0;; 3; 1,2,3; } }"},
        HostileCase{"fvf_data_size_mismatch", kMeshHead + "FVFData { 258; 5; 1,2,3,4,5; } }"},
        HostileCase{"stray_close_brace", "xof 0303txt 0032\n}"},
        HostileCase{"bad_guid", "xof 0303txt 0032\nMesh { <zz> 3; }"},
        HostileCase{"frames_nested_too_deep", "xof 0303txt 0032\n" + [] {
                        // 100000 opening Frame templates and no closing ones, so the file nests
                        // far deeper than any real one.
                        std::string s;
                        for (int i = 0; i < 100000; ++i) s += "Frame {";
                        return s;
                    }()},
        HostileCase{"binary_list_count_beyond_file", bin({1, 4, 0, 'M' | 'e' << 8, 's' | 'h' << 8, 10, 6, 0xFFFF, 0x3FFF, 1, 0})},
        HostileCase{"binary_name_length_beyond_file", bin({1, 0xFFFF, 0xFFFF, 'M'})},
        HostileCase{"binary_unknown_token", bin({99})},
        HostileCase{"binary_odd_trailing_byte", bin({}) + "x"},
        HostileCase{"compressed_without_blocks_but_size", "xof 0303bzip0032\x10\x00\x00\x00"},
        HostileCase{"compressed_bad_signature", std::string("xof 0303tzip0032\x20\0\0\0\x04\0\x06\0XK\x03\0\0\0", 30)},
        HostileCase{"compressed_block_too_large", std::string("xof 0303tzip0032\xff\xff\0\0\x01\x90\x06\0CK\x03\0\0\0", 30)},
        HostileCase{"compressed_block_beyond_file", std::string("xof 0303tzip0032\xff\xff\0\0\x10\0\xff\x7f" "CK\x03\0", 28)},
        HostileCase{"compressed_garbage_deflate", std::string("xof 0303tzip0032\xff\xff\0\0\x10\0\x06\0" "CK\xff\xff\xff\xff", 30)}),
    [](const testing::TestParamInfo<HostileCase>& i) { return std::string(i.param.name); });

// Every prefix of a valid file in each encoding: no crash, and nothing that is cut
// inside the mesh loads.
TEST(XFileTruncation, EveryPrefixFailsCleanly) {
    Geometry g;
    // A single triangle with per-vertex normals and one textured material, written in each
    // encoding.
    g.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    g.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    g.hasNormals = true;
    g.indices = {0, 1, 2};
    g.attributes = {0};
    xfile::Material m;
    m.hasTexture = true;
    m.textureFilename = "t.bmp";
    g.materials = {m};
    for (auto e : {xfile::Encoding::Text, xfile::Encoding::Binary, xfile::Encoding::CompressedBinary}) {
        std::vector<uint8_t> file;
        ASSERT_EQ(Status::Ok, xfile::writeGeometry(g, e, false, file));
        for (size_t n = 0; n + 1 < file.size(); ++n) {  // text may drop its last newline
            // The cut keeps the first n bytes, starting from an empty file.
            std::vector<uint8_t> cut(file.begin(), file.begin() + long(n));
            Geometry out;
            EXPECT_NE(Status::Ok, loadGeometry(cut, out)) << "prefix of " << n << " bytes";
        }
    }
}

// Another program cuts a file short while it is mapped for a load: the bytes past its
// new end read as zeros instead of ending the process, and the file says it was cut.
TEST(XFileMapping, AFileCutShortWhileMappedReadsAsZerosAndSaysSo) {
    // The process id in the name keeps concurrent runs from sharing the file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("murrelin_cut_" + std::to_string(getpid()) + ".x")).string();
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::string page(4096, 'x');
        // Four pages of 4096 bytes make 16384 bytes of 'x'.
        for (int i = 0; i < 4; ++i) std::fwrite(page.data(), 1, page.size(), f);
        std::fclose(f);
    }
    xfile::MappedFile file;
    ASSERT_TRUE(file.open(path.c_str()));
    EXPECT_FALSE(file.cutShort());
    // The file shrinks to 100 bytes while it is still mapped at its old length.
    ASSERT_EQ(truncate(path.c_str(), 100), 0);
    // A volatile view makes every read below really touch the mapping.
    const volatile uint8_t* bytes = file.data();
    // The old last byte (16383) and byte 12288 both lie past the new end and read as zero. Byte 0
    // is still inside the file and keeps its 'x'.
    EXPECT_EQ(bytes[file.size() - 1], 0);
    EXPECT_EQ(bytes[3 * 4096], 0);
    EXPECT_EQ(bytes[0], 'x');
    EXPECT_TRUE(file.cutShort());
    std::filesystem::remove(path);

    // The next file mapped starts afresh.
    xfile::MappedFile next;
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("xof 0303txt 0032\n", f);
        std::fclose(f);
    }
    ASSERT_TRUE(next.open(path.c_str()));
    // The earlier file's cut must not make this new mapping report one.
    EXPECT_FALSE(next.cutShort());
    EXPECT_EQ(next.data()[0], 'x');
    std::filesystem::remove(path);
}

// Bytes of the process's memory in use now.
size_t residentBytes() {
    long pages = 0, resident = 0;
    // In /proc/self/statm, the first field is the total pages and the second is resident pages.
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    // A failed parse or an unopened file leaves resident at zero, so the function returns 0 in
    // those cases.
    if (f && std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    if (f) std::fclose(f);
    // Pages are converted to bytes with the system page size.
    return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}

// A material referred to thousands of times is one material: its texture name is held
// once, however often the list names it, and the memory a load holds follows the file,
// not the references (a copy per reference would be four gigabytes here).
TEST(XFileReferences, AMaterialReferredToManyTimesHoldsItsTextureNameOnce) {
    const size_t kNameLength = 1000000, kReferences = 4295;
    const std::string file = manyReferencesToOneLongName(kNameLength, kReferences);
    const size_t before = residentBytes();
    Geometry g;
    ASSERT_EQ(Status::Ok, loadText(file, g));
    // The allowance is 64 MiB. A copy of the name for each of the 4295 references would take about
    // 4.3 GB.
    EXPECT_LT(residentBytes(), before + (size_t(64) << 20));
    ASSERT_EQ(kReferences, g.materials.size());
    EXPECT_EQ(kNameLength, g.materials[0].textureFilename.size());
    for (size_t i = 0; i < g.materials.size(); ++i) {
        ASSERT_TRUE(g.materials[i].hasTexture) << "material " << i;
        // Every material reports the same identity as material 0, not just an equal name.
        ASSERT_EQ(g.materials[0].textureFilename.identity(), g.materials[i].textureFilename.identity()) << "material " << i;
    }
}

std::vector<uint8_t> compressed(const std::string& body) {
    std::vector<uint8_t> packed;
    // A failed compression is recorded but not stopped, so callers receive whatever packed holds.
    EXPECT_TRUE(xfile::msZipCompress(reinterpret_cast<const uint8_t*>(body.data()), body.size(), packed));
    return packed;
}

std::string compressedTextFile(const std::string& body) {
    std::vector<uint8_t> packed = compressed(body);
    // The 16-byte header marks compressed text. The packed bytes follow it directly.
    return "xof 0303tzip0032" + std::string(packed.begin(), packed.end());
}

// Inflation stops at its limit: what was inflated so far is all that is held.
TEST(XFileCompression, InflationStopsAtTheLimit) {
    const std::string body(1 << 20, ' ');
    const std::vector<uint8_t> packed = compressed(body);
    std::vector<uint8_t> out;
    // The limit is 64 KiB against 1 MiB of output. The call reports failure and holds no more than
    // the limit.
    EXPECT_FALSE(xfile::msZipDecompress(packed.data(), packed.size(), out, 64 << 10));
    EXPECT_LE(out.size(), size_t(64 << 10));
    // With the limit equal to the body's size, inflation completes and gives every byte.
    EXPECT_TRUE(xfile::msZipDecompress(packed.data(), packed.size(), out, body.size()));
    EXPECT_EQ(body.size(), out.size());
}

// A small compressed file whose body inflates far beyond anything a real X file
// compresses to is refused, whatever total it declares; the same body stored plain
// is a mesh, and a compressed file that inflates as real ones do loads.
TEST(XFileCompression, ABodyInflatingFarBeyondItsCompressedSizeIsRefused) {
    const std::string mesh = "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n";
    const std::string padded = mesh + std::string(size_t(20) << 20, ' ');
    Geometry g;
    // The same 20 MiB of padding stored as plain text loads as a mesh, so the padding alone is not
    // what is refused.
    ASSERT_EQ(Status::Ok, loadText("xof 0303txt 0032" + padded, g));

    std::string bomb = compressedTextFile(padded);
    // Under 1 MiB compressed for more than 20 MiB of text, a ratio above 20 to 1.
    ASSERT_LT(bomb.size(), size_t(1) << 20);
    EXPECT_EQ(Status::InvalidData, loadText(bomb, g)) << "the declared size";
    // Bytes 16 to 19, right after the header, are overwritten with all ones. The expectation
    // message calls this four gigabytes declared.
    bomb.replace(16, 4, "\xff\xff\xff\xff");
    EXPECT_EQ(Status::InvalidData, loadText(bomb, g)) << "four gigabytes declared";

    // A body padded with only 1 MiB of spaces inflates within what is accepted and loads.
    EXPECT_EQ(Status::Ok, loadText(compressedTextFile(mesh + std::string(1 << 20, ' ')), g));
}

}  // namespace
