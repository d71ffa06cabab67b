// D3DXSaveMeshToX saves the file named as every file is saved: a read-only file is
// refused and kept, a link leads to the file it names and stays a link, no set-id bit
// is carried onto new content, and the new content is on the disk before it takes the
// old file's place, the folder flushed after.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "d3dx9.h"
#include "file_sync_journal.h"
#include "fresh_working_folder.h"

namespace {

namespace fs = std::filesystem;

// A two-triangle quad in text form, loaded once per test so there is a mesh to save.
const char kQuad[] = R"(xof 0303txt 0032
Mesh quad {
 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;
 2; 3;0,1,2;, 3;0,2,3;;
}
)";

class XFileSaveTarget : public InFreshFolder {
protected:
    // A failing assertion here ends the test before its body runs, so every body starts with a
    // loaded mesh.
    void SetUp() override {
        InFreshFolder::SetUp();
        write(at("source.x"), kQuad);
        ASSERT_EQ(D3DXLoadMeshFromXA(at("source.x").c_str(), D3DXMESH_SYSTEMMEM, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, &mesh),
                  S_OK);
    }
    // mesh stays null when loading failed, hence the check before Release.
    void TearDown() override {
        if (mesh) mesh->Release();
        InFreshFolder::TearDown();
    }
    HRESULT save(const std::string& path) const {
        // Binary format, so savedHere can tell saved content from the plain text the tests write
        // beforehand.
        return D3DXSaveMeshToXA(path.c_str(), mesh, nullptr, nullptr, nullptr, 0, D3DXF_FILEFORMAT_BINARY);
    }
    static bool savedHere(const std::string& path) { return read(path).rfind("xof 0303bin", 0) == 0; }
    // Keeps the permission, set-id and sticky bits and drops the file type; gives 0 when stat
    // fails.
    static mode_t modeOf(const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    ID3DXMesh* mesh = nullptr;
};

TEST_F(XFileSaveTarget, AReadOnlyFileIsRefusedAndKept) {
    for (mode_t mode : {0444, 0400, 0555}) {
        SCOPED_TRACE(std::to_string(mode));
        write(at("kept.x"), "the user's own");
        ASSERT_EQ(chmod(at("kept.x").c_str(), mode), 0);
        EXPECT_EQ(save(at("kept.x")), E_ACCESSDENIED);
        EXPECT_EQ(read(at("kept.x")), "the user's own");
        EXPECT_EQ(modeOf(at("kept.x")), mode);
        // Two entries, source.x and kept.x: a refused save leaves no temporary file beside them.
        EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 2);
        fs::remove(at("kept.x"));
    }
}

TEST_F(XFileSaveTarget, ALinkLeadsToTheFileItNamesAndStays) {
    fs::create_directory(at("kept"));
    write(at("kept/real.x"), "old");
    ASSERT_EQ(chmod(at("kept/real.x").c_str(), 0640), 0);
    // One relative link inside the folder and one absolute link from outside it, both naming
    // real.x.
    fs::create_symlink("real.x", at("kept/near.x"));
    fs::create_symlink(at("kept/real.x"), at("far.x"));
    for (const std::string& link : {at("kept/near.x"), at("far.x")}) {
        write(at("kept/real.x"), "old");
        ASSERT_EQ(save(link), S_OK) << link;
        EXPECT_TRUE(fs::is_symlink(link)) << link;
        EXPECT_TRUE(savedHere(at("kept/real.x"))) << link;
        EXPECT_EQ(modeOf(at("kept/real.x")), 0640u) << link;
    }
    // Only real.x and near.x remain, so neither save left a temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(at("kept")), fs::directory_iterator()), 2) << "nothing left beside";
}

TEST_F(XFileSaveTarget, TheReplacedFilesPermissionBitsAreKeptWithoutSetIds) {
    struct Case {
        mode_t before, after;
    };
    // The set-user-id and set-group-id bits are dropped alone or together and all other permission
    // bits kept, while a mode without them stays as it was.
    for (Case c : {Case{04750, 0750}, Case{02770, 0770}, Case{06755, 0755}, Case{0640, 0640}}) {
        SCOPED_TRACE(std::to_string(c.before));
        write(at("program.x"), "old");
        ASSERT_EQ(chmod(at("program.x").c_str(), c.before), 0);
        ASSERT_EQ(save(at("program.x")), S_OK);
        EXPECT_TRUE(savedHere(at("program.x")));
        EXPECT_EQ(modeOf(at("program.x")), c.after);
    }
}

TEST_F(XFileSaveTarget, TheNewContentIsOnTheDiskBeforeItTakesThePlace) {
    write(at("old.x"), "old");
    // Covers both a file being replaced and a new one; an empty reason from the journal means the
    // entries it recorded during the save show the required order.
    for (const std::string& target : {at("old.x"), at("new.x")}) {
        syncjournal::Journal journal;
        ASSERT_EQ(save(target), S_OK) << target;
        EXPECT_EQ(syncjournal::whyNotSavedToLast(journal.entries(), target), "") << target;
    }
}

}  // namespace
