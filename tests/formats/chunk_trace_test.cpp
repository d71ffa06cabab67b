#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include "chunk_bytes.h"
#include "DebugTextFile.h"
#include "Model3dsFile.h"
#include "scratch_folder.h"

namespace {

class ChunkTrace : public InScratchFolder {
protected:
    // Writes the minimal tree for a record with the given texture name and reads it back.
    void saveAndLoad(const char* texture) {
        {
            ScopedRecord record;
            record->materialCount = 1;
            std::strcpy(record->materials[0].textureFile, texture);
            Model3dsFile writer;
            ASSERT_TRUE(writer.openOutput("m.3ds"));
            ASSERT_EQ(writer.save(), 0);
            ASSERT_TRUE(writer.closeOutput());
        }
        ScopedRecord record;
        Model3dsFile reader;
        ASSERT_TRUE(reader.openInput("m.3ds"));
        reader.load();
    }
};

// The texture map A200 and its file name A300 have no names; the id after the
// face material is the coordinate list's, read once by the face list and once
// by the mesh; the object's loop reads five ids past the end of the file.
const std::vector<std::string> kTexturedTrace = {
    "MAIN3DS 0x4D4D",     "EDIT3DS 0x3D3D",         "EDIT_MATERIAL or EDIT_UNKNW14 0xAFFF",
    "MAT_NAME 0xA000",    "UNKNOWN CHUNK",          "UNKNOWN CHUNK",
    "EDIT_OBJECT 0x4000", "OBJ_TRIMESH 0x4100",     "TRI_VERTEXL 0x4110",
    "TRI_FACEL1 0x4120",  "OBJECT_MATERIAL 0x4130", "OBJECT_UV 0x4140",
    "OBJECT_UV 0x4140",   "UNKNOWN CHUNK",          "UNKNOWN CHUNK",
    "UNKNOWN CHUNK",      "UNKNOWN CHUNK",          "UNKNOWN CHUNK",
};

TEST_F(ChunkTrace, SavedModelWithTextureTracesEighteenIds) {
    saveAndLoad("brick.bmp");
    EXPECT_EQ(lines("chunks.tst"), kTexturedTrace);
}

TEST_F(ChunkTrace, SavedModelWithoutTextureHasNoTextureMapLines) {
    saveAndLoad("");
    std::vector<std::string> expected = kTexturedTrace;
    expected.erase(expected.begin() + 4, expected.begin() + 6);
    EXPECT_EQ(lines("chunks.tst"), expected);
}

TEST_F(ChunkTrace, EachLoadAppendsItsWholeTraceBeforeItReturns) {
    saveAndLoad("brick.bmp");
    {
        ScopedRecord record;
        Model3dsFile reader;
        ASSERT_TRUE(reader.openInput("m.3ds"));
        reader.load();
        EXPECT_EQ(lines("chunks.tst").size(), 2 * kTexturedTrace.size()) << "the trace is on disk once load returns";
    }
    chunkTraceFile.TraceChunkName(0x4D4D);
    EXPECT_EQ(lines("chunks.tst").back(), "MAIN3DS 0x4D4D") << "a trace outside a load is on disk at once";
}

TEST_F(ChunkTrace, ExistingTraceIsExtended) {
    writeFile("chunks.tst", "earlier\n");
    chunkTraceFile.TraceChunkName(0x4D4D);
    chunkTraceFile.TraceChunkName(0x3D3E);
    EXPECT_EQ(lines("chunks.tst"), (std::vector<std::string>{"earlier", "MAIN3DS 0x4D4D", "UNKNOWN CHUNK"}));
}

TEST_F(ChunkTrace, UnopenableTraceShowsOneBoxPerLoad) {
    std::filesystem::create_directory("chunks.tst");
    saveAndLoad("brick.bmp");
    EXPECT_EQ(shownErrorBoxes(), std::vector<std::string>{"cant open file"});
    ScopedRecord record;
    Model3dsFile reader;
    Bytes bytes = chunk(0x4D4D, chunk(0x3D3D));
    reader.loadBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    EXPECT_EQ(shownErrorBoxes().size(), 2u);
}

// A folder shipped with a model may hold a link of the trace's name: what it points
// to is never appended to (nor made), and a FIFO never holds the load up.
TEST_F(ChunkTrace, ALinkOrAFifoOfTheTracesNameIsATraceThatCannotBeOpened) {
    writeFile("profile.txt", "the user's own\n");
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"link to a file", [] { std::filesystem::create_symlink("profile.txt", "chunks.tst"); }},
        {"dangling link", [] { std::filesystem::create_symlink("made.txt", "chunks.tst"); }},
        {"FIFO", [] { ASSERT_EQ(mkfifo("chunks.tst", 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shownErrorBoxes().clear();
        std::filesystem::remove("chunks.tst");
        c.make();
        saveAndLoad("brick.bmp");
        EXPECT_EQ(shownErrorBoxes(), std::vector<std::string>{"cant open file"});
        EXPECT_EQ(readFile("profile.txt"), "the user's own\n");
        EXPECT_FALSE(std::filesystem::exists("made.txt"));
    }
}

struct NamedId {
    uint32_t id;
    const char* name;
};

TEST(ChunkNames, NamesEndWithTheirIdAndOthersAreUnknown) {
    int named = 0;
    for (uint32_t id = 0; id <= 0xFFFF; ++id) {
        std::string name = ChunkName(id);
        if (name == "UNKNOWN CHUNK") continue;
        ++named;
        char ending[8];
        std::snprintf(ending, sizeof ending, " 0x%04X", id);
        EXPECT_EQ(name.substr(name.size() - 7), ending) << name;
    }
    EXPECT_EQ(named, 71);
    const NamedId samples[] = {
        {0x0011, "COL_TRU or MAT_RGB1AMBIENT 0x0011"}, {0x3E3D, "EDIT_CONFIG2 0x3E3D"}, {0x3D3E, "UNKNOWN CHUNK"},
        {0xFFFF, "UNKNOWN CHUNK"},                     {0xA300, "UNKNOWN CHUNK"},       {0xB000, "KEYF3DS 0xB000"},
        {0x10000 + 0x4D4D, "UNKNOWN CHUNK"},
    };
    for (const NamedId& sample : samples) EXPECT_STREQ(ChunkName(sample.id), sample.name) << std::hex << sample.id;
}

TEST(DebugTextFileStubs, NameListOperationsDoNothing) {
    DebugTextFile names;
    EXPECT_STREQ(names.SetFileName("Names2.txt"), "Names2.txt");
    EXPECT_STREQ(names.fileName, "Names2.txt");
    EXPECT_EQ(names.Open(), 0);
    EXPECT_EQ(names.WriteEntry("none", 1, "button"), 0);
    EXPECT_EQ(names.Close(), 0);
    EXPECT_FALSE(std::filesystem::exists("Names2.txt"));
}

}  // namespace
