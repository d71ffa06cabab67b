// Every writer saves the file the user chose as other programs do: a read-only file is
// refused and kept, a link leads to the file it names and stays a link, the set-id bits
// are not carried onto new content, and the new content is on the disk before it takes
// the old file's place.
//
// Both mesh writers, the program's (.3ds, through the Win32 calls) and the layer's
// (D3DXSaveMeshToX), treat every kind of target alike: only a regular file the saver may
// write is replaced, the file a link leads to is saved (made when not there yet), and
// the new file keeps the old one's owner, group, access ACL and bits (set-id dropped),
// while its content was readable by its owner only until it was complete.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Model3dsFile.h"
#include "PnmFiles.h"
#include "chunk_bytes.h"
#include "d3dx9.h"
#include "file_sync_journal.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

bool save3ds(const char* path) {
    ScopedRecord record;
    Model3dsFile writer;
    if (!writer.openOutput(path)) return false;
    const int saved = writer.save();
    return writer.closeOutput() && saved == 0;
}

bool savePgm(const char* path) {
    GreyImage image;
    allocGreyImage(&image, 2, 3);
    setMaxval(&image, 255);
    for (int i = 0; i < 6; ++i) image.pixels[i] = static_cast<unsigned char>(i);
    const int written = writePgm(&image, path);
    freeGreyImage(&image);
    return written == 0;
}

bool savePpm(const char* path) {
    ColourImage image;
    allocColourImage(&image, 2, 2);
    setMaxval(&image, 255);
    for (int i = 0; i < 4; ++i) image.red[i] = image.green[i] = image.blue[i] = static_cast<unsigned char>(i);
    const int written = writePpm(&image, path);
    freeColourImage(&image);
    return written == 0;
}

struct Writer {
    const char* name;
    const char* ending;
    bool (*save)(const char* path);
    const char* start;  // what the saved file begins with
};

const Writer kWriters[] = {{"model3ds", ".3ds", save3ds, "\x4D\x4D"},
                           {"pgm", ".pgm", savePgm, "P5\n"},
                           {"ppm", ".ppm", savePpm, "P6\n"}};

// Cases named by their writer, not by their bytes.
void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.name; }

mode_t modeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class SavingChosenFiles : public InScratchFolder, public ::testing::WithParamInterface<Writer> {
protected:
    std::string named(const std::string& stem) const { return stem + GetParam().ending; }
    bool save(const std::string& path) const { return GetParam().save(path.c_str()); }
    bool savedHere(const std::string& path) const { return readFile(path).rfind(GetParam().start, 0) == 0; }
};

// Whoever runs the program, root included: the platform writes no read-only file.
TEST_P(SavingChosenFiles, AReadOnlyFileIsRefusedAndKept) {
    for (mode_t mode : {0444, 0400, 0555}) {
        const std::string target = named("kept");
        writeFile(target, "the user's own");
        ASSERT_EQ(chmod(target.c_str(), mode), 0);
        EXPECT_FALSE(save(target)) << std::oct << mode;
        EXPECT_EQ(readFile(target), "the user's own") << std::oct << mode;
        EXPECT_EQ(modeOf(target), mode) << std::oct << mode;
        EXPECT_EQ(entries(), std::vector<std::string>{target}) << std::oct << mode;
        fs::remove(target);
    }
}

TEST_P(SavingChosenFiles, ALinkLeadsToTheFileItNamesAndStays) {
    fs::create_directory("kept");
    const std::string real = "kept/" + named("real");
    writeFile(real, "old");
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    fs::create_symlink(named("real"), "kept/" + named("near"));
    fs::create_symlink(real, named("far"));
    for (const std::string& link : {"kept/" + named("near"), named("far")}) {
        writeFile(real, "old");
        ASSERT_TRUE(save(link)) << link;
        EXPECT_TRUE(fs::is_symlink(link)) << link;
        EXPECT_TRUE(savedHere(real)) << link;
        EXPECT_EQ(modeOf(real), 0640u) << link;
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{named("far"), "kept"}));
    std::vector<std::string> inKept;
    for (const auto& entry : fs::directory_iterator("kept")) inKept.push_back(entry.path().filename().string());
    std::sort(inKept.begin(), inKept.end());
    EXPECT_EQ(inKept, (std::vector<std::string>{named("near"), named("real")}));
}

TEST_P(SavingChosenFiles, TheReplacedFilesPermissionBitsAreKeptWithoutSetIds) {
    struct Case {
        mode_t before, after;
    };
    for (Case c : {Case{04750, 0750}, Case{02770, 0770}, Case{06755, 0755}, Case{0640, 0640}, Case{0604, 0604}}) {
        const std::string target = named("program");
        writeFile(target, "old");
        ASSERT_EQ(chmod(target.c_str(), c.before), 0);
        ASSERT_TRUE(save(target)) << std::oct << c.before;
        EXPECT_TRUE(savedHere(target)) << std::oct << c.before;
        EXPECT_EQ(modeOf(target), c.after) << std::oct << c.before;
    }
}

TEST_P(SavingChosenFiles, TheNewContentIsOnTheDiskBeforeItTakesThePlace) {
    writeFile(named("old"), "old");
    for (const std::string& target : {named("old"), named("new")}) {
        syncjournal::Journal journal;
        ASSERT_TRUE(save(target)) << target;
        EXPECT_EQ(syncjournal::whyNotSavedToLast(journal.entries(), target), "") << target;
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, SavingChosenFiles, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

const char kQuad[] = R"(xof 0303txt 0032
Mesh quad {
 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;
 2; 3;0,1,2;, 3;0,2,3;;
}
)";

struct MeshWriter {
    const char* name;
    bool (*save)(const char* path);
    const char* start;  // what a saved file begins with
};

bool saveX(const char* path) {
    ID3DXMesh* mesh = nullptr;
    {
        FILE* source = fopen("quad.txt", "wb");
        fputs(kQuad, source);
        fclose(source);
    }
    if (D3DXLoadMeshFromXA("quad.txt", D3DXMESH_SYSTEMMEM, nullptr, nullptr, nullptr, nullptr, nullptr, &mesh) != S_OK)
        return false;
    fs::remove("quad.txt");
    const HRESULT saved = D3DXSaveMeshToXA(path, mesh, nullptr, nullptr, nullptr, 0, D3DXF_FILEFORMAT_BINARY);
    mesh->Release();
    return saved == S_OK;
}

const MeshWriter kMeshWriters[] = {{"x", saveX, "xof 0303bin"}, {"3ds", save3ds, "\x4D\x4D"}};

std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}

bool haveAclTools() {
    static const bool have = system("command -v setfacl >/dev/null 2>&1 && command -v getfacl >/dev/null 2>&1") == 0;
    return have;
}

mode_t creationMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// What a save keeps of a file, or leaves of what it refused.
struct Kept {
    std::string kind, bytes, acl;
    mode_t mode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    bool operator==(const Kept& o) const {
        return kind == o.kind && bytes == o.bytes && acl == o.acl && mode == o.mode && uid == o.uid && gid == o.gid;
    }
};

void PrintTo(const Kept& k, std::ostream* out) {
    *out << k.kind << " " << std::oct << k.mode << std::dec << " " << k.uid << ":" << k.gid << " [" << k.acl << "] "
         << k.bytes.size() << " bytes";
}

Kept keptOf(const std::string& path) {
    Kept k;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return k;
    k.kind = S_ISREG(st.st_mode)    ? "file"
             : S_ISLNK(st.st_mode)  ? "link to " + fs::read_symlink(path).string()
             : S_ISDIR(st.st_mode)  ? "folder"
             : S_ISFIFO(st.st_mode) ? "fifo"
             : S_ISCHR(st.st_mode)  ? "device"
                                    : "other";
    k.mode = st.st_mode & 07777;
    k.uid = st.st_uid;
    k.gid = st.st_gid;
    if (S_ISREG(st.st_mode)) {
        FILE* in = fopen(path.c_str(), "rb");
        for (int c; in && (c = fgetc(in)) != EOF;) k.bytes += char(c);
        if (in) fclose(in);
        if (haveAclTools()) k.acl = run("getfacl -cp '" + path + "' 2>/dev/null");
    }
    return k;
}

struct Case {
    const char* name;
    std::function<void()> make;  // makes what stands under "target" (and beside it)
    const char* savedInto;       // the file that holds a save, or nullptr where the target is refused
    mode_t mode;                 // that file's bits after the save (0: the bits of a new file)
    enum Needs { Nothing, Root, AclTools } needs;
};

void file(const char* name, mode_t mode) {
    FILE* out = fopen(name, "wb");
    fputs("the user's own", out);
    fclose(out);
    chmod(name, mode);
}

const Case kCases[] = {
    {"regular", [] { file("target", 0644); }, "target", 0644, Case::Nothing},
    {"owner only", [] { file("target", 0600); }, "target", 0600, Case::Nothing},
    {"read-only", [] { file("target", 0444); }, nullptr, 0, Case::Nothing},
    {"group may write, owner not", [] { file("target", 0464); }, nullptr, 0, Case::Nothing},
    {"others may write, owner not", [] { file("target", 0446); }, nullptr, 0, Case::Nothing},
    {"link",
     [] {
         fs::create_directory("kept");
         file("kept/real", 0640);
         fs::create_symlink("kept/real", "target");
     },
     "kept/real", 0640, Case::Nothing},
    {"link to nothing",
     [] {
         fs::create_directory("kept");
         fs::create_symlink("kept/new", "target");
     },
     "kept/new", 0, Case::Nothing},
    {"loop of links",
     [] {
         fs::create_symlink("other", "target");
         fs::create_symlink("target", "other");
     },
     nullptr, 0, Case::Nothing},
    {"fifo", [] { mkfifo("target", 0666); }, nullptr, 0, Case::Nothing},
    // A device of our own, the kind of /dev/null, reached through a link as /dev/null would be.
    {"link to a device",
     [] {
         ASSERT_EQ(mknod("null", S_IFCHR | 0666, makedev(1, 3)), 0);
         fs::create_symlink("null", "target");
     },
     nullptr, 0, Case::Root},
    {"folder", [] { fs::create_directory("target"); }, nullptr, 0, Case::Nothing},
    {"set-id", [] { file("target", 06755); }, "target", 0755, Case::Nothing},
    {"another owner",
     [] {
         file("target", 0664);
         const passwd* nobody = getpwnam("nobody");
         ASSERT_NE(nobody, nullptr);
         ASSERT_EQ(chown("target", nobody->pw_uid, nobody->pw_gid), 0);
     },
     "target", 0664, Case::Root},
    {"access list",
     [] {
         file("target", 0640);
         ASSERT_EQ(system("setfacl -m u:nobody:rw-,g::--- target"), 0);
     },
     "target", 0660, Case::AclTools},
};

class SaveTargets : public InScratchFolder {};

TEST_F(SaveTargets, BothWritersTreatEachKindOfTargetAlike) {
    for (const Case& c : kCases) {
        if (c.needs == Case::Root && geteuid() != 0) {
            std::printf("[  SKIPPED ] the case \"%s\" needs root\n", c.name);
            continue;
        }
        if (c.needs == Case::AclTools && !haveAclTools()) {
            std::printf("[  SKIPPED ] the case \"%s\" needs setfacl and getfacl (package acl)\n", c.name);
            continue;
        }
        for (const MeshWriter& writer : kMeshWriters) {
            SCOPED_TRACE(std::string(c.name) + ", the " + writer.name + " writer");
            const fs::path folder = folder_ / (std::string(writer.name) + " " + c.name);
            fs::create_directory(folder);
            fs::current_path(folder);
            c.make();
            if (::testing::Test::HasFatalFailure()) return;
            std::vector<std::string> names;
            for (const auto& entry : fs::recursive_directory_iterator(".")) names.push_back(entry.path().string());
            const Kept before = keptOf(c.savedInto ? c.savedInto : "target");
            shownErrorBoxes().clear();

            syncjournal::Journal journal;
            const bool saved = writer.save("target");
            const std::vector<syncjournal::Entry> entries = journal.entries();

            EXPECT_EQ(saved, c.savedInto != nullptr);
            // Nothing left beside, whatever the outcome.
            std::vector<std::string> after;
            for (const auto& entry : fs::recursive_directory_iterator(".")) after.push_back(entry.path().string());
            if (c.savedInto && before.kind.empty()) names.push_back(std::string("./") + c.savedInto);
            std::sort(names.begin(), names.end());
            std::sort(after.begin(), after.end());
            EXPECT_EQ(after, names);
            for (const std::string& box : shownErrorBoxes()) EXPECT_EQ(box.find("Error Writing"), std::string::npos) << box;
            if (!c.savedInto) {
                EXPECT_EQ(keptOf("target"), before) << "a refused target is left as it was";
                continue;
            }
            Kept now = keptOf(c.savedInto);
            EXPECT_EQ(now.bytes.rfind(writer.start, 0), 0u) << "the file holds the new content";
            Kept expected = before;
            expected.bytes = now.bytes;
            if (before.kind.empty()) {  // a file not there before is made as any new file is
                expected.kind = "file";
                expected.uid = geteuid();
                expected.gid = getegid();
                expected.acl = now.acl;
            }
            expected.mode = c.mode ? c.mode : creationMode();
            EXPECT_EQ(now, expected);
            EXPECT_EQ(syncjournal::modeWhenFlushed(entries, c.savedInto), 0600u) << "readable by its owner only until complete";
            if (std::string(c.savedInto) != "target") {
                EXPECT_TRUE(fs::is_symlink("target")) << "the link stays";
            }
        }
        fs::current_path(folder_);
    }
}

// A user who is not root gives the new file the old one's group where they belong to it;
// the file becomes theirs, as they may not give it away.
TEST_F(SaveTargets, AnotherUserKeepsTheGroupTheyBelongTo) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to save as another user";
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const gid_t shared = nobody->pw_gid, own = 100;  // the file's group; the saver's first group
    ASSERT_NE(shared, own);
    ASSERT_EQ(chmod(folder_.c_str(), 0777), 0);
    for (const MeshWriter& writer : kMeshWriters) {
        SCOPED_TRACE(writer.name);
        file("target", 0664);
        ASSERT_EQ(chown("target", 0, shared), 0);
        const pid_t child = fork();
        if (child == 0) {
            const gid_t groups[] = {own, shared};
            const bool saver = setgroups(2, groups) == 0 && setgid(own) == 0 && setuid(nobody->pw_uid) == 0;
            _exit(saver && writer.save("target") ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "saved";
        const Kept now = keptOf("target");
        EXPECT_EQ(now.bytes.rfind(writer.start, 0), 0u);
        EXPECT_EQ(now.uid, nobody->pw_uid);
        EXPECT_EQ(now.gid, shared);
        EXPECT_EQ(now.mode, 0664u);
        fs::remove("target");
    }
}

}  // namespace
