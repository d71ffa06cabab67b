// The file dialogs rename in place without ever replacing: the layer's move refuses a name
// that is taken, also one that appears after the dialog looked and one that is a link to
// nothing, whether the kernel refuses to replace by itself or lacks the flag that asks it to;
// the dialog refuses a name taken in other letters.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "comdlg/folder_changes.h"
#include "fresh_working_folder.h"
#include "kernel/file_replacement.h"

namespace {

enum class Kernel { Renames, LacksTheFlag, LacksTheCall };
Kernel kernel = Kernel::Renames;
// Runs once, as the next move reaches the kernel.
std::function<void()> justBeforeTheMove;

}  // namespace

// The kernel's move as the case has it: as it is, or as kernels and file systems without the
// flag that refuses to replace answer.
extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    using Call = int (*)(int, const char*, int, const char*, unsigned int);
    static const Call next = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "renameat2"));
    if (justBeforeTheMove) {
        std::function<void()> appear;
        appear.swap(justBeforeTheMove);
        appear();
    }
    if (kernel == Kernel::LacksTheCall || (kernel == Kernel::LacksTheFlag && flags != 0)) {
        errno = kernel == Kernel::LacksTheCall ? ENOSYS : EINVAL;
        return -1;
    }
    return next(fromFolder, from, toFolder, to, flags);
}

namespace {

const char* nameOf(Kernel k) {
    switch (k) {
    case Kernel::Renames: return "KernelRefusesToReplace";
    case Kernel::LacksTheFlag: return "KernelLacksTheFlag";
    case Kernel::LacksTheCall: return "KernelLacksTheCall";
    }
    return "";
}
void PrintTo(Kernel k, std::ostream* out) { *out << nameOf(k); }

// Each case moves "a" to "b". Files, and folders over empty folders, are what a plain rename replaces.
struct Move {
    const char* name;
    std::string from;  // what "a" holds
    std::string to;    // what "b" holds, or "nothing"
};
const Move kMoves[] = {
    {"a file over a file", "file new", "file kept"},
    {"a file over a link to nothing", "file new", "link to nowhere"},
    {"a folder over an empty folder", "folder", "folder"},
    {"a file to a free name", "file new", "nothing"},
    {"a folder to a free name", "folder", "nothing"},
};

const char kNameTaken[] =
    "Cannot rename a: A file with the name you specified already exists. Specify a different file name.";

class RenamingInPlace : public InFreshFolder, public testing::WithParamInterface<Kernel> {
protected:
    void SetUp() override {
        InFreshFolder::SetUp();
        kernel = GetParam();
    }
    void TearDown() override {
        kernel = Kernel::Renames;
        justBeforeTheMove = nullptr;
        InFreshFolder::TearDown();
    }

    // What a name holds, made and told in the same words: "file <text>", "folder", "link to <target>".
    static void make(const std::string& path, const std::string& what) {
        if (what.rfind("file ", 0) == 0) write(path, what.substr(5));
        else if (what == "folder") ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path;
        else if (what.rfind("link to ", 0) == 0) ASSERT_EQ(symlink(what.substr(8).c_str(), path.c_str()), 0) << path;
        else FAIL() << "no way to make " << what;
    }

    // A folder of the case's own, with "a" in it.
    std::string folderOf(const Move& m) {
        const std::string folder = at(m.name);
        EXPECT_EQ(mkdir(folder.c_str(), 0755), 0) << folder;
        make(folder + "/a", m.from);
        return folder;
    }

    static std::string whatIsAt(const std::string& path) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) return "nothing";
        if (S_ISDIR(st.st_mode)) return "folder";
        if (S_ISLNK(st.st_mode)) {
            char target[256] = "";
            return "link to " + std::string(target, std::max<ssize_t>(0, readlink(path.c_str(), target, sizeof target)));
        }
        return "file " + read(path);
    }
};

TEST_P(RenamingInPlace, TheLayersMoveReplacesNothing) {
    for (const Move& m : kMoves) {
        const std::string folder = folderOf(m);
        const std::string from = folder + "/a", to = folder + "/b";
        if (m.to != "nothing") make(to, m.to);
        const int error = plat::kernel::moveFile(from, to, false, false);
        if (m.to == "nothing") {
            EXPECT_EQ(error, 0) << m.name;
            EXPECT_EQ(whatIsAt(to), m.from) << m.name;
            EXPECT_EQ(whatIsAt(from), "nothing") << m.name;
        } else {
            EXPECT_EQ(error, EEXIST) << m.name;
            EXPECT_EQ(whatIsAt(to), m.to) << m.name << ": kept";
            EXPECT_EQ(whatIsAt(from), m.from) << m.name << ": still there";
        }
    }
}

// The dialog looked before the move, and found the name free; it is taken when the move comes.
TEST_P(RenamingInPlace, ANameTakenAfterTheDialogLookedIsRefusedAndKept) {
    for (const Move& m : kMoves) {
        if (m.to == "nothing") continue;
        const std::string folder = folderOf(m);
        const std::string appearing = m.to;
        justBeforeTheMove = [&folder, appearing] { make(folder + "/b", appearing); };
        const plat::comdlg::FolderChange change = plat::comdlg::renameEntry(folder, "a", "b");
        EXPECT_FALSE(justBeforeTheMove) << m.name << ": the rename reached the kernel";
        EXPECT_FALSE(change.done) << m.name;
        EXPECT_EQ(change.refusal, kNameTaken) << m.name;
        EXPECT_EQ(whatIsAt(folder + "/b"), m.to) << m.name << ": kept";
        EXPECT_EQ(whatIsAt(folder + "/a"), m.from) << m.name << ": still there";
    }
}

// Names are told apart without regard to letter case, as the platform's are; the kernel would
// move "a" to "b" beside "B", and the dialog's own look refuses it.
TEST_P(RenamingInPlace, ANameTakenInOtherLettersIsRefusedAndKept) {
    for (const Move& m : kMoves) {
        if (m.to == "nothing") continue;
        const std::string folder = folderOf(m);
        make(folder + "/B", m.to);
        const plat::comdlg::FolderChange change = plat::comdlg::renameEntry(folder, "a", "b");
        EXPECT_FALSE(change.done) << m.name;
        EXPECT_EQ(change.refusal, kNameTaken) << m.name;
        EXPECT_EQ(whatIsAt(folder + "/B"), m.to) << m.name << ": kept";
        EXPECT_EQ(whatIsAt(folder + "/a"), m.from) << m.name << ": still there";
        EXPECT_EQ(whatIsAt(folder + "/b"), "nothing") << m.name;
    }
}

INSTANTIATE_TEST_SUITE_P(, RenamingInPlace,
                         testing::Values(Kernel::Renames, Kernel::LacksTheFlag, Kernel::LacksTheCall),
                         [](const testing::TestParamInfo<Kernel>& info) { return nameOf(info.param); });

}  // namespace
