// One mesh written in every encoding and float size loads back the same, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "d3dx9/xfile_writer.h"
#include "xfile_test_support.h"

namespace {

using xfile::Encoding;
using xfile::Geometry;
using xfile::Status;

// Two quads sharing an edge, with values that a careless float printer would not keep.
Geometry sampleGeometry() {
    Geometry g;
    // Nine values are cycled by index modulo 9: a repeating third, negative zero, a tiny normal,
    // the smallest subnormal, 16777217 (already 16777216 as a float), a value with more decimals
    // than a float keeps, 0.1, the largest finite float and an exact half.
    const float awkward[] = {1.0f / 3.0f, -0.0f, 1e-30f, std::numeric_limits<float>::denorm_min(), 16777217.0f,
                             -123456.789f, 0.1f, 3.4028235e38f, 2.5f};
    for (int v = 0; v < 6; ++v) {
        // Adding v moves each vertex apart, so positions get sums such as 1/3 + 0 or 0.1 + 2
        // rather than the raw values; the raw ones, -0.0 included, reach the file through normals
        // and texture coordinates.
        for (int c = 0; c < 3; ++c) g.positions.push_back(awkward[(v * 3 + c) % 9] + float(v));
        for (int c = 0; c < 3; ++c) g.normals.push_back(awkward[(v + c * 2) % 9]);
        g.texCoords.push_back(awkward[(v * 2) % 9]);
        g.texCoords.push_back(-awkward[(v * 2 + 1) % 9]);
        // Each vertex gets a distinct colour, so a shifted or reordered colour list does not
        // compare equal.
        g.colors.push_back(0x80FF4000u + uint32_t(v));
    }
    g.hasNormals = g.hasTexCoords = g.hasColors = true;
    // Triangles 0,1,2 and 0,2,3 form the first quad, and 3,2,4 and 3,4,5 the second; the quads
    // meet along the edge between 2 and 3, and the attribute list gives each quad its own
    // material.
    g.indices = {0, 1, 2, 0, 2, 3, 3, 2, 4, 3, 4, 5};
    g.attributes = {0, 0, 1, 1};
    xfile::Material plain;
    plain.faceColor[0] = 0.6941f;
    plain.power = 12.5f;
    // The second material copies the first and then differs in its texture, a file name with
    // spaces in it, and one emissive component of 1/7, so a swap of the two materials is caught.
    xfile::Material textured = plain;
    textured.hasTexture = true;
    textured.textureFilename = "tiles and spaces.bmp";
    textured.emissive[2] = 1.0f / 7.0f;
    g.materials = {plain, textured};
    g.hadMaterialList = true;
    return g;
}

// Compares bytes rather than values, so -0.0 against 0.0, or any other changed bit of a float,
// fails where == would pass.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

void expectSameMesh(const Geometry& want, const Geometry& got, const std::string& name) {
    EXPECT_TRUE(sameBits(want.positions, got.positions)) << name;
    EXPECT_TRUE(sameBits(want.normals, got.normals)) << name;
    EXPECT_TRUE(sameBits(want.texCoords, got.texCoords)) << name;
    EXPECT_EQ(want.colors, got.colors) << name;
    EXPECT_EQ(want.indices, got.indices) << name;
    EXPECT_EQ(want.attributes, got.attributes) << name;
    // Fatal here because the loop below indexes got.materials with want's indices.
    ASSERT_EQ(want.materials.size(), got.materials.size()) << name;
    for (size_t i = 0; i < want.materials.size(); ++i) {
        const xfile::Material &a = want.materials[i], &b = got.materials[i];
        // memcmp keeps the colour checks bit-exact, while power goes through ==, which treats -0.0
        // and 0.0 alike.
        EXPECT_EQ(0, std::memcmp(a.faceColor, b.faceColor, sizeof a.faceColor)) << name << " material " << i;
        EXPECT_EQ(a.power, b.power) << name;
        EXPECT_EQ(0, std::memcmp(a.emissive, b.emissive, sizeof a.emissive)) << name;
        EXPECT_EQ(a.hasTexture, b.hasTexture) << name;
        EXPECT_EQ(a.textureFilename, b.textureFilename) << name;
    }
}

// doubles selects the 64-bit float size, and header is the exact first 16 bytes the writer must
// produce for that pair.
struct EncodingCase {
    Encoding encoding;
    bool doubles;
    const char* name;
    const char* header;
};

// Tests named by their case, not by the bytes of the case.
void PrintTo(const EncodingCase& c, std::ostream* out) { *out << c.name; }

class EveryEncoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(EveryEncoding, WrittenMeshLoadsBackBitForBit) {
    const EncodingCase& c = GetParam();
    Geometry g = sampleGeometry();
    std::vector<uint8_t> file;
    ASSERT_EQ(Status::Ok, xfile::writeGeometry(g, c.encoding, c.doubles, file));
    // Guards the 16-byte header slice below, which would read past the end of a shorter file.
    ASSERT_GE(file.size(), 16u);
    EXPECT_EQ(std::string(c.header), std::string(file.begin(), file.begin() + 16)) << c.name;
    Geometry back;
    ASSERT_EQ(Status::Ok, loadGeometry(file, back)) << c.name;
    expectSameMesh(g, back, c.name);
}

// Writing, loading and writing again must give identical bytes, so nothing the loader returns
// differs in any way the writer can see.
TEST_P(EveryEncoding, SaveOfReloadGivesTheSameBytes) {
    const EncodingCase& c = GetParam();
    std::vector<uint8_t> first, second;
    ASSERT_EQ(Status::Ok, xfile::writeGeometry(sampleGeometry(), c.encoding, c.doubles, first));
    Geometry back;
    ASSERT_EQ(Status::Ok, loadGeometry(first, back));
    ASSERT_EQ(Status::Ok, xfile::writeGeometry(back, c.encoding, c.doubles, second));
    EXPECT_EQ(first, second) << c.name;
}

// Eight cases cover each of the four encodings with both float sizes; the last argument names each
// instance after its case, such as text32, instead of an index.
INSTANTIATE_TEST_SUITE_P(
    XFile, EveryEncoding,
    testing::Values(EncodingCase{Encoding::Text, false, "text32", "xof 0303txt 0032"},
                    EncodingCase{Encoding::Text, true, "text64", "xof 0303txt 0064"},
                    EncodingCase{Encoding::Binary, false, "binary32", "xof 0303bin 0032"},
                    EncodingCase{Encoding::Binary, true, "binary64", "xof 0303bin 0064"},
                    EncodingCase{Encoding::CompressedText, false, "tzip32", "xof 0303tzip0032"},
                    EncodingCase{Encoding::CompressedText, true, "tzip64", "xof 0303tzip0064"},
                    EncodingCase{Encoding::CompressedBinary, false, "bzip32", "xof 0303bzip0032"},
                    EncodingCase{Encoding::CompressedBinary, true, "bzip64", "xof 0303bzip0064"}),
    [](const testing::TestParamInfo<EncodingCase>& i) { return std::string(i.param.name); });

// Other readers take only fixed notation with a decimal point: no "1;", "20;" or "-4.38e-17;".
// A number written with an exponent: a digit or point, then e or E, an optional sign, a digit.
bool hasExponent(const std::string& text) {
    // Scans from the second to the second-last character, since an exponent letter needs a
    // character on each side; for "-4.38e-17;" the e follows 8, the sign is skipped and 1 is a
    // digit, while the e of a name such as Mesh follows a letter and is passed over.
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if ((text[i] != 'e' && text[i] != 'E') || !(digit(text[i - 1]) || text[i - 1] == '.')) continue;
        size_t next = i + 1;
        if (text[next] == '-' || text[next] == '+') ++next;
        // The bound matters when a sign is the last character, as in "1e-" at the very end of the
        // text.
        if (next < text.size() && digit(text[next])) return true;
    }
    return false;
}

TEST(XFileTextFloats, WrittenWithADecimalPointAndNoExponent) {
    Geometry g;
    // Whole numbers, a half, a tiny negative, the largest float, 1e-30 and zero are values that %g
    // would print without a point or with an exponent.
    g.positions = {1, -1, -1, 20, 0.5f, -4.38e-17f, 3.4028235e38f, 1e-30f, 0};
    g.indices = {0, 1, 2};
    g.attributes = {0};
    g.materials = {xfile::defaultMaterial()};
    g.materials[0].power = 20;
    g.hadMaterialList = true;
    for (bool doubles : {false, true}) {
        std::vector<uint8_t> file;
        ASSERT_EQ(Status::Ok, xfile::writeGeometry(g, Encoding::Text, doubles, file));
        std::string text(file.begin(), file.end());
        // The check starts at the mesh, so text before it is left out, where a GUID's hex digits
        // such as 71E433 could read as an exponent.
        size_t body = text.find("\nMesh");
        ASSERT_NE(std::string::npos, body) << text;
        std::string mesh = text.substr(body);
        std::vector<std::string> wants = {"1.000000;-1.000000;-1.000000;", "20.000000;0.500000;"};
        // These exact spellings are checked for 32-bit floats only;
        // 340282346638528859811704183484516925440 is the exact value of the largest float.
        if (!doubles) wants.insert(wants.end(), {";-0.0000000000000000438;", "340282346638528859811704183484516925440.000000;"});
        for (const std::string& want : wants)
            EXPECT_NE(std::string::npos, mesh.find(want)) << "doubles " << doubles << ": no " << want << " in\n" << mesh;
        EXPECT_FALSE(hasExponent(mesh)) << "doubles " << doubles << ":\n" << mesh;
        Geometry back;
        ASSERT_EQ(Status::Ok, loadGeometry(file, back));
        EXPECT_TRUE(sameBits(g.positions, back.positions)) << "doubles " << doubles;
    }
}

TEST(XFileCompression, LargeMeshSpansManyBlocksAndLoadsBack) {
    Geometry g;
    const int n = 20000;  // about 700 KB of text: many 32 KB blocks with history between them
    for (int v = 0; v < n; ++v) {
        g.positions.insert(g.positions.end(), {float(v % 97) * 0.5f, float(v) / 7.0f, float(v % 3)});
        // A strip: from the third vertex on, each vertex closes a triangle with the two before it,
        // giving 19998 triangles in all.
        if (v >= 2) g.indices.insert(g.indices.end(), {uint32_t(v - 2), uint32_t(v - 1), uint32_t(v)});
    }
    // One attribute per triangle, all pointing at the single default material.
    g.attributes.assign(g.indices.size() / 3, 0);
    g.materials = {xfile::defaultMaterial()};
    // Only the compressed encodings with 32-bit floats are tried here, and only positions and
    // indices are compared.
    for (Encoding e : {Encoding::CompressedText, Encoding::CompressedBinary}) {
        std::vector<uint8_t> file;
        ASSERT_EQ(Status::Ok, xfile::writeGeometry(g, e, false, file));
        Geometry back;
        ASSERT_EQ(Status::Ok, loadGeometry(file, back));
        EXPECT_TRUE(sameBits(g.positions, back.positions));
        EXPECT_EQ(g.indices, back.indices);
    }
}

TEST(XFileAtomicSave, FailedSaveKeepsTheOldFileAndGoodSaveReplacesIt) {
    std::string path = testing::TempDir() + "/atomic_target.x";
    // Creates the target with three bytes that the failed saves below must leave alone.
    ASSERT_EQ(Status::Ok, xfile::writeFileAtomically(path, bytesOf("old")));
    // A missing parent folder and a path that is itself a folder must both fail.
    EXPECT_NE(Status::Ok, xfile::writeFileAtomically(testing::TempDir() + "/no/such/folder/file.x", bytesOf("new")));
    EXPECT_NE(Status::Ok, xfile::writeFileAtomically(testing::TempDir(), bytesOf("a folder cannot be replaced")));
    FILE* f = fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, f);
    // Zero-filled, so the three bytes read are followed by a terminator for EXPECT_STREQ.
    char buf[8] = {};
    EXPECT_EQ(3u, fread(buf, 1, sizeof buf, f));
    fclose(f);
    EXPECT_STREQ("old", buf);
    ASSERT_EQ(Status::Ok, xfile::writeFileAtomically(path, bytesOf("newer")));
    f = fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, f);
    // Five bytes out of an eight-byte request shows the file now holds exactly the five bytes of
    // newer.
    EXPECT_EQ(5u, fread(buf, 1, sizeof buf, f));
    fclose(f);
    remove(path.c_str());
}

}  // namespace
