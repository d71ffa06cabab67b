// Saving through the Win32 file calls: a read-only file refuses writing whoever asks,
// a replacement keeps the replaced file's permission bits but no set-id bit, a link's
// final path is the file it leads to, and what is flushed and renamed reaches the disk
// in that order, the folder last. The layer's own writers save the same way.
#include <gtest/gtest.h>
#include <windows.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "file_sync_journal.h"
#include "fresh_working_folder.h"
#include "kernel/file_replacement.h"

namespace {

namespace fs = std::filesystem;

class FileSaving : public InFreshWorkingFolder {
protected:
    static mode_t modeOf(const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
};

TEST_F(FileSaving, AReadOnlyFileRefusesWritingWhoeverAsks) {
    for (mode_t mode : {0444, 0400, 0555}) {
        SCOPED_TRACE(std::to_string(mode));
        write("kept.x", "kept");
        ASSERT_EQ(chmod("kept.x", mode), 0);
        EXPECT_EQ(GetFileAttributesA("kept.x"), DWORD(FILE_ATTRIBUTE_READONLY));
        for (DWORD disposition : {OPEN_EXISTING, OPEN_ALWAYS, CREATE_ALWAYS, TRUNCATE_EXISTING}) {
            HANDLE file = CreateFileA("kept.x", GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
            EXPECT_EQ(file, INVALID_HANDLE_VALUE) << disposition;
            EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED)) << disposition;
            if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        }
        write("new.tmp", "new");
        EXPECT_FALSE(ReplaceFileA("kept.x", "new.tmp", nullptr, 0, nullptr, nullptr));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
        EXPECT_EQ(plat::kernel::saveFileWhole("kept.x", "new", 3), EACCES);
        EXPECT_EQ(read("kept.x"), "kept");
        EXPECT_EQ(modeOf("kept.x"), mode);
        // Reading it stays as it was.
        HANDLE file = CreateFileA("kept.x", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE);
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        fs::remove("kept.x");
        fs::remove("new.tmp");
    }
}

// Read, write and execute bits for owner, group and others, as cp gives them without -p.
TEST_F(FileSaving, AReplacementTakesThePermissionBitsButNoSetIdBit) {
    struct Case {
        mode_t before, after;
    };
    for (Case c : {Case{04750, 0750}, Case{02770, 0770}, Case{06755, 0755}, Case{01644, 0644}, Case{0600, 0600}}) {
        SCOPED_TRACE(std::to_string(c.before));
        write("program", "old");
        ASSERT_EQ(chmod("program", c.before), 0);
        write("new.tmp", "new");
        ASSERT_TRUE(ReplaceFileA("program", "new.tmp", nullptr, 0, nullptr, nullptr));
        EXPECT_EQ(read("program"), "new");
        EXPECT_EQ(modeOf("program"), c.after);
        ASSERT_EQ(chmod("program", c.before), 0);
        ASSERT_EQ(plat::kernel::saveFileWhole("program", "newer", 5), 0);
        EXPECT_EQ(read("program"), "newer");
        EXPECT_EQ(modeOf("program"), c.after);
    }
}

TEST_F(FileSaving, ALinksFinalPathIsTheFileItLeadsTo) {
    fs::create_directory("kept");
    write("kept/real.x", "old");
    fs::create_symlink("kept/real.x", "link.x");
    const std::string real = fs::canonical("kept/real.x").string();
    HANDLE file = CreateFileA("link.x", 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const DWORD size = GetFinalPathNameByHandleA(file, nullptr, 0, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    EXPECT_EQ(size, real.size() + 1);
    std::vector<char> path(size);
    EXPECT_EQ(GetFinalPathNameByHandleA(file, path.data(), size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS), real.size());
    EXPECT_EQ(std::string(path.data()), real);
    char tooSmall[4];
    EXPECT_EQ(GetFinalPathNameByHandleA(file, tooSmall, sizeof tooSmall, 0), real.size() + 1);
    CloseHandle(file);

    ASSERT_EQ(plat::kernel::saveFileWhole("link.x", "new", 3), 0);
    EXPECT_TRUE(fs::is_symlink("link.x"));
    EXPECT_EQ(read("kept/real.x"), "new");
}

// What a save through the Win32 calls asks of the disk, and in which order; the layer's
// own saving asks the same.
TEST_F(FileSaving, TheNewFileIsFlushedBeforeTheRenameAndTheFolderAfter) {
    write("old.x", "old");
    for (const char* target : {"old.x", "new.x"}) {
        SCOPED_TRACE(target);
        const bool replacing = fs::exists(target);
        syncjournal::Journal journal;
        HANDLE file = CreateFileA(".partial", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file, "new", 3, &written, nullptr));
        ASSERT_TRUE(FlushFileBuffers(file));
        ASSERT_TRUE(CloseHandle(file));
        ASSERT_TRUE(replacing ? ReplaceFileA(target, ".partial", nullptr, 0, nullptr, nullptr)
                              : MoveFileExA(".partial", target, MOVEFILE_WRITE_THROUGH));
        EXPECT_EQ(syncjournal::whyNotSavedToLast(journal.entries(), target), "");
        EXPECT_EQ(read(target), "new");
    }
    for (const char* target : {"old.x", "newer.x"}) {
        SCOPED_TRACE(target);
        syncjournal::Journal journal;
        ASSERT_EQ(plat::kernel::saveFileWhole(target, "newest", 6), 0);
        EXPECT_EQ(syncjournal::whyNotSavedToLast(journal.entries(), target), "");
        EXPECT_EQ(read(target), "newest");
    }
    EXPECT_FALSE(MoveFileExA("newer.x", "old.x", MOVEFILE_WRITE_THROUGH)) << "a name taken is not replaced";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));
    EXPECT_TRUE(MoveFileExA("newer.x", "old.x", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(std::vector<std::string>({"new.x", "old.x"}), [] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }());
}

}  // namespace
