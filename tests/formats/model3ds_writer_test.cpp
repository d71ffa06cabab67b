/*
 * Checks the 3DS writer from the outside: the exact bytes of the smallest record and of a
 * one-triangle record, the chunk lengths for records of many sizes, and what is left on disk when
 * a save is refused or fails. Each save follows the order openOutput, save, closeOutput, and the
 * record it writes is the one reached through ScopedRecord. A refused save returns -1 and a failed
 * close, leaves any older file and the other names as they were, and shows exactly one error box.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include <sys/stat.h>

#include "chunk_bytes.h"
#include "Model3dsFile.h"
#include "scratch_folder.h"

namespace {

class Model3dsWriter : public InScratchFolder {
protected:
    // Saves the record to "out.3ds"; returns save's result and whether close succeeded.
    int saveTo(const char* path, bool* closed = nullptr) {
        // Close runs even after a failed save, so callers see both results; EXPECT rather than
        // ASSERT lets the save still run when open fails.
        Model3dsFile writer;
        EXPECT_TRUE(writer.openOutput(path));
        int result = writer.save();
        bool ok = writer.closeOutput();
        if (closed) *closed = ok;
        return result;
    }
    static void setTexture(ObjectRecord& record, const std::string& name) {
        record.materialCount = 1;
        std::strcpy(record.materials[0].textureFile, name.c_str());
    }
    static uint32_t lengthAt(const std::string& bytes, size_t offset) {
        uint32_t value = 0;
        // A chunk header is a two-byte id followed by a four-byte little-endian length that counts
        // the header itself. The loop folds bytes offset+5 down to offset+2, so the bytes
        // 101,0,0,0 give 101.
        for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + 2 + i]);
        return value;
    }
    static uint16_t idAt(const std::string& bytes, size_t offset) {
        // Low byte first: the bytes 0xFF, 0xAF give the id 0xAFFF.
        return static_cast<uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                     (static_cast<unsigned char>(bytes[offset + 1]) << 8));
    }
};

TEST_F(Model3dsWriter, EmptyRecordIsTheMinimalTreeOf101Bytes) {
    ScopedRecord record;
    setTexture(*record, "");
    ASSERT_EQ(saveTo("out.3ds"), 0);
    // Sizes add up from the inside: the name chunk is 6 + 11 for material01 and its NUL, the
    // material block 6 + 17 = 23, the mesh 6 + 8 + 27 + 8 = 49, the object 6 + 11 + 49 = 66, the
    // editor 6 + 23 + 66 = 95, and the main chunk 6 + 95 = 101.
    const unsigned char expected[] = {
        0x4D, 0x4D, 101, 0, 0, 0,                                         // main
        0x3D, 0x3D, 95, 0, 0, 0,                                          // editor
        0xFF, 0xAF, 23, 0, 0, 0,                                          // material block
        0x00, 0xA0, 17, 0, 0, 0, 'm', 'a', 't', 'e', 'r', 'i', 'a', 'l', '0', '1', 0,
        0x00, 0x40, 66, 0, 0, 0, 'g', 'l', 'o', 'b', 'a', 'l', 'm', 'e', 's', 'h', 0,
        0x00, 0x41, 49, 0, 0, 0,                                          // triangle mesh
        0x10, 0x41, 8, 0, 0, 0, 0, 0,                                     // no vertices
        0x20, 0x41, 27, 0, 0, 0, 0, 0,                                    // no faces, then their material:
        0x30, 0x41, 19, 0, 0, 0, 'm', 'a', 't', 'e', 'r', 'i', 'a', 'l', '0', '1', 0, 0, 0,
        0x40, 0x41, 8, 0, 0, 0, 0, 0,                                     // no texture coordinates
    };
    EXPECT_EQ(readFile("out.3ds"), std::string(reinterpret_cast<const char*>(expected), sizeof expected));
}

TEST_F(Model3dsWriter, RecordWithoutMaterialsIsSavedWithoutTexture) {
    ScopedRecord record;
    ASSERT_EQ(saveTo("out.3ds"), 0);
    EXPECT_EQ(readFile("out.3ds").size(), 101u);
}

TEST_F(Model3dsWriter, OneTriangleIsWrittenByteForByte) {
    ScopedRecord record;
    setTexture(*record, "t.bmp");
    float vertices[] = {1.0f, 2.0f, 3.0f, -4.0f, 0.5f, 0.0f, 7.0f, 8.0f, 9.0f};
    uint32_t faces[] = {0, 1, 2};
    float uvs[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, -1.0f};
    record->vertexCount = 3;
    record->vertices = new float[9];
    std::memcpy(record->vertices, vertices, sizeof vertices);
    record->faceCount = 1;
    record->faces = new uint32_t[3];
    std::memcpy(record->faces, faces, sizeof faces);
    record->uvCount = 3;
    record->uvs = new float[6];
    std::memcpy(record->uvs, uvs, sizeof uvs);
    ASSERT_EQ(saveTo("out.3ds"), 0);

    Bytes vertexBytes, uvBytes;
    for (float v : vertices) vertexBytes += f32(v);
    for (float v : uvs) uvBytes += f32(v);
    // Each face is three 16-bit indices followed by a 16-bit zero. The face material chunk lists
    // one face, index 0, under material01, and the texture name sits in a 0xA300 chunk inside
    // 0xA200.
    Bytes expected = chunk(
        0x4D4D,
        chunk(0x3D3D,
              chunk(0xAFFF, chunk(0xA000, text("material01")) + chunk(0xA200, chunk(0xA300, text("t.bmp")))) +
                  chunk(0x4000, text("globalmesh") +
                                    chunk(0x4100, chunk(0x4110, u16(3) + vertexBytes) +
                                                      chunk(0x4120, u16(1) + u16(0) + u16(1) + u16(2) + u16(0) +
                                                                        chunk(0x4130, text("material01") + u16(1) + u16(0))) +
                                                      chunk(0x4140, u16(3) + uvBytes)))));
    EXPECT_EQ(readFile("out.3ds"), expected);
}

struct LengthCase {
    const char* name;
    int vertices;
    int faces;
    int uvs;
    std::string texture;
};

// Tests named by their case, not by the bytes of the case.
void PrintTo(const LengthCase& c, std::ostream* out) { *out << c.name; }

class Model3dsWriterLengths : public Model3dsWriter, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(Model3dsWriterLengths, ChunkLengthsFollowTheFormula) {
    const LengthCase& c = GetParam();
    ScopedRecord record;
    setTexture(*record, c.texture);
    record->vertexCount = c.vertices;
    // The arrays are zero-filled because only their sizes matter: every expected length below
    // depends on the counts and the texture name alone.
    record->vertices = new float[3 * c.vertices]();
    record->faceCount = c.faces;
    record->faces = new uint32_t[3 * c.faces]();
    record->uvCount = c.uvs;
    record->uvs = new float[2 * c.uvs]();
    ASSERT_EQ(saveTo("out.3ds"), 0);
    std::string bytes = readFile("out.3ds");

    size_t t = c.texture.size();
    // The texture map is a 0xA200 header around a 0xA300 chunk holding the name and its NUL, 6 + 6
    // + t + 1 bytes; an empty name writes no map.
    size_t textureMap = t ? 6 + 7 + t : 0;
    size_t material = 23 + textureMap;
    size_t faceMaterial = 6 + 11 + 2 + 2 * c.faces;
    // After a 6-byte header and a 2-byte count, a vertex takes 12 bytes, a face 8 and a uv 8. For
    // the triangle case that is 44, 8 + 8 + 21 = 37 and 32, so the mesh is 119, the object 136,
    // the editor 165 and the file 171.
    size_t vertexList = 8 + 12 * c.vertices, faceList = 8 + 8 * c.faces + faceMaterial, uvList = 8 + 8 * c.uvs;
    size_t mesh = 6 + vertexList + faceList + uvList;
    size_t object = 17 + mesh;
    size_t editor = 6 + material + object;
    ASSERT_EQ(bytes.size(), 6 + editor) << c.name;

    // Offset 12 lies past the main and editor headers. The object chunk's 17 bytes are its header
    // plus globalmesh with its NUL. The face material chunk closes the face list, so it starts
    // faceMaterial bytes before the list ends.
    struct Expected {
        size_t offset;
        uint16_t id;
        size_t length;
    } chunks[] = {
        {0, 0x4D4D, 6 + editor},
        {6, 0x3D3D, editor},
        {12, 0xAFFF, material},
        {12 + material, 0x4000, object},
        {12 + material + 17, 0x4100, mesh},
        {12 + material + 23, 0x4110, vertexList},
        {12 + material + 23 + vertexList, 0x4120, faceList},
        {12 + material + 23 + vertexList + faceList - faceMaterial, 0x4130, faceMaterial},
        {12 + material + 23 + vertexList + faceList, 0x4140, uvList},
    };
    if (t) {
        // The texture map starts after the two outer headers, the material block header and the
        // 17-byte name chunk: 6 + 6 + 6 + 17 = 35. Its inner chunk follows 6 bytes later, at 41.
        EXPECT_EQ(idAt(bytes, 35), 0xA200) << c.name;
        EXPECT_EQ(lengthAt(bytes, 35), 13 + t) << c.name;
        EXPECT_EQ(idAt(bytes, 41), 0xA300) << c.name;
        EXPECT_EQ(lengthAt(bytes, 41), 7 + t) << c.name;
    }
    for (const Expected& e : chunks) {
        EXPECT_EQ(idAt(bytes, e.offset), e.id) << c.name << " at " << e.offset;
        EXPECT_EQ(lengthAt(bytes, e.offset), e.length) << c.name << " chunk " << std::hex << e.id;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Model3dsWriterLengths,
                         ::testing::Values(LengthCase{"empty", 0, 0, 0, ""},
                                           LengthCase{"triangle", 3, 1, 3, ""},
                                           LengthCase{"textured", 3, 1, 3, "texture.bmp"},
                                           LengthCase{"longest name", 10, 7, 5, std::string(254, 'n')},
                                           LengthCase{"largest counts", 65535, 65535, 65535, "x.pgm"}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // Parameter names may hold only letters, digits and underscores, so
                             // spaces in the case names become underscores.
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

struct RefusedCase {
    const char* name;
    int vertices;
    int faces;
    int uvs;
    uint32_t faceIndex;
    bool dropVertices;
};

// Tests named by their case, not by the bytes of the case.
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class Model3dsWriterRefuses : public Model3dsWriter, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(Model3dsWriterRefuses, RecordsTheFormatCannotHoldLeaveTheOldFile) {
    const RefusedCase& c = GetParam();
    writeFile("out.3ds", "the good file");
    ScopedRecord record;
    record->vertexCount = c.vertices;
    record->vertices = c.dropVertices ? nullptr : new float[3 * c.vertices]();
    record->faceCount = c.faces;
    record->faces = new uint32_t[3 * c.faces]();
    // Only the last index of the last face takes the case's value, so one out-of-range index must
    // be enough to refuse the whole record.
    if (c.faces) record->faces[3 * c.faces - 1] = c.faceIndex;
    record->uvCount = c.uvs;
    record->uvs = new float[2 * c.uvs]();

    bool closed = true;
    // Both save and close report the failure, and the older contents with the unchanged list of
    // names show that no partial file is left behind.
    EXPECT_EQ(saveTo("out.3ds", &closed), -1) << c.name;
    EXPECT_FALSE(closed) << c.name;
    EXPECT_EQ(readFile("out.3ds"), "the good file") << c.name;
    EXPECT_EQ(entries(), std::vector<std::string>{"out.3ds"}) << c.name;
    ASSERT_EQ(shownErrorBoxes().size(), 1u) << c.name;
}

// Each count of 65536, one past 65535, and the index 65536 exceed the 16 bits these fields are
// written in.
INSTANTIATE_TEST_SUITE_P(Cases, Model3dsWriterRefuses,
                         ::testing::Values(RefusedCase{"too_many_vertices", 65536, 1, 0, 0, false},
                                           RefusedCase{"too_many_faces", 3, 65536, 0, 0, false},
                                           RefusedCase{"too_many_uvs", 3, 1, 65536, 0, false},
                                           RefusedCase{"index_above_16_bits", 3, 1, 0, 65536, false},
                                           RefusedCase{"count_without_array", 3, 1, 0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Model3dsWriter, WriteFailureAtCloseReachesTheCaller) {
    ScopedRecord record;
    Model3dsFile writer;
    ASSERT_TRUE(writer.openOutput("busy.3ds"));
    EXPECT_EQ(writer.save(), 0);
    // A folder takes the name (made empty at open) while the file is written: it is
    // neither replaced nor removed.
    std::filesystem::remove("busy.3ds");
    // The path is now a folder with something inside, so the written data cannot take its place.
    std::filesystem::create_directories("busy.3ds/inside");
    EXPECT_FALSE(writer.closeOutput());
    EXPECT_TRUE(std::filesystem::is_directory("busy.3ds/inside"));
    EXPECT_EQ(entries(), std::vector<std::string>{"busy.3ds"});
    EXPECT_EQ(shownErrorBoxes(), std::vector<std::string>{"Error Writing a char"});
}

// The file is written under a name of its own, made by the save: whatever stands under
// another name, a link or a file the user keeps, is neither followed nor touched.
TEST_F(Model3dsWriter, OnlyTheChosenFileIsWrittenAndItKeepsItsPermissions) {
    namespace fs = std::filesystem;
    writeFile("elsewhere.txt", "not ours");
    fs::create_symlink("elsewhere.txt", "out.3ds.partial");
    writeFile("mine.3ds.partial", "the user's own");
    writeFile("mine.3ds", "old");
    fs::permissions("mine.3ds", fs::perms::owner_read | fs::perms::owner_write);
    ScopedRecord record;
    // Both names are saved over: out.3ds is new and has a link beside it under out.3ds.partial,
    // while mine.3ds already exists with a user's file at mine.3ds.partial.
    for (const char* name : {"out.3ds", "mine.3ds"}) {
        bool closed = false;
        ASSERT_EQ(saveTo(name, &closed), 0) << name;
        EXPECT_TRUE(closed) << name;
        EXPECT_EQ(readFile(name).size(), 101u) << name;
    }
    EXPECT_EQ(readFile("elsewhere.txt"), "not ours");
    EXPECT_TRUE(fs::is_symlink("out.3ds.partial"));
    EXPECT_EQ(readFile("mine.3ds.partial"), "the user's own");
    // A file that already existed keeps its own mode, 0600 here, rather than taking the mode of a
    // new file.
    EXPECT_EQ(fs::status("mine.3ds").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // umask can only be read by setting it, so it is set to 0 and put back at once; a freshly
    // created file gets 0666 without the masked bits.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(static_cast<mode_t>(fs::status("out.3ds").permissions() & fs::perms::all), 0666 & ~mask);
    EXPECT_EQ(entries(), (std::vector<std::string>{"elsewhere.txt", "mine.3ds", "mine.3ds.partial", "out.3ds",
                                                   "out.3ds.partial"}));
}

TEST_F(Model3dsWriter, AFolderOfTheNameIsNeitherWrittenNorRemoved) {
    std::filesystem::create_directory("empty.3ds");
    std::filesystem::create_directories("full.3ds/inside");
    ScopedRecord record;
    for (const char* name : {"empty.3ds", "full.3ds"}) {
        Model3dsFile writer;
        // Open refuses a folder, and save and close then fail without touching it, whether the
        // folder is empty or not.
        EXPECT_FALSE(writer.openOutput(name)) << name;
        EXPECT_EQ(writer.save(), -1) << name;
        EXPECT_FALSE(writer.closeOutput()) << name;
    }
    EXPECT_TRUE(std::filesystem::is_directory("empty.3ds"));
    EXPECT_TRUE(std::filesystem::is_directory("full.3ds/inside"));
    EXPECT_EQ(entries(), (std::vector<std::string>{"empty.3ds", "full.3ds"}));
}

TEST_F(Model3dsWriter, SaveWithoutAnOpenStreamWritesNothing) {
    ScopedRecord record;
    Model3dsFile writer;
    // Save and close both fail, but unlike the refused records they show no error box.
    EXPECT_EQ(writer.save(), -1);
    EXPECT_FALSE(writer.closeOutput());
    EXPECT_TRUE(shownErrorBoxes().empty());
}

TEST_F(Model3dsWriter, SavedFileReplacesAnOlderOne) {
    writeFile("out.3ds", std::string(500, 'x'));
    ScopedRecord record;
    bool closed = false;
    ASSERT_EQ(saveTo("out.3ds", &closed), 0);
    EXPECT_TRUE(closed);
    // The file ends up 101 bytes long, not 500, so no tail of the older file survives the
    // replacement.
    EXPECT_EQ(readFile("out.3ds").size(), 101u);
}

}  // namespace
