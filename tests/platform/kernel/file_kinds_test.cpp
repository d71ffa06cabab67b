// Files that are not plain files, symbolic links, appending, replacing, and the
// C runtime streams made on the platform's handles.
#include <gtest/gtest.h>
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "fresh_working_folder.h"

namespace {

namespace fs = std::filesystem;

class FileKindsTest : public InFreshWorkingFolder {
protected:
    void TearDown() override {
        if (socketFd >= 0) close(socketFd);
        InFreshWorkingFolder::TearDown();
    }
    // A listening socket bound to `name` in the folder.
    void makeSocket(const std::string& name) {
        socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(socketFd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", (root + "/" + name).c_str());
        ASSERT_EQ(0, bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address));
    }

    int socketFd = -1;
};

// Opening a FIFO for reading would wait for a writer for ever; none of these may be read.
TEST_F(FileKindsTest, WhatIsNotAPlainFileIsRefusedForReadingAtOnce) {
    ASSERT_EQ(0, mkfifo("pipe.bmp", 0644));
    fs::create_directory("folder.x");
    makeSocket("socket.pgm");
    for (const char* name : {"pipe.bmp", "folder.x", "socket.pgm", "/dev/null", "/dev/zero"}) {
        SCOPED_TRACE(name);
        HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(INVALID_HANDLE_VALUE, file);
        EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
    write("plain.bmp", "BM");
    HANDLE file = CreateFileA("plain.bmp", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    EXPECT_EQ(static_cast<DWORD>(FILE_TYPE_DISK), GetFileType(file));
    BY_HANDLE_FILE_INFORMATION information;
    ASSERT_TRUE(GetFileInformationByHandle(file, &information));
    EXPECT_EQ(2u, information.nFileSizeLow);
    EXPECT_EQ(0u, information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
    CloseHandle(file);
}

TEST_F(FileKindsTest, ALinkIsFollowedUnlessTheReparsePointItselfIsAskedFor) {
    write("target.txt", "kept");
    fs::create_symlink("target.txt", "link.tst");
    fs::create_symlink("nowhere.txt", "dangling.tst");
    HANDLE followed = CreateFileA("link.tst", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, followed);
    CloseHandle(followed);
    for (const char* name : {"link.tst", "dangling.tst"}) {
        SCOPED_TRACE(name);
        HANDLE file = CreateFileA(name, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                  FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        EXPECT_EQ(INVALID_HANDLE_VALUE, file);
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
    EXPECT_EQ("kept", read("target.txt"));
    EXPECT_FALSE(fs::exists("nowhere.txt")) << "a dangling link's target is not made";
}

TEST_F(FileKindsTest, AppendDataWritesAfterWhatTheFileHeldAndMakesAMissingOne) {
    write("log.tst", "old\n");
    for (const char* name : {"log.tst", "new.tst"}) {
        for (int i = 0; i < 2; ++i) {
            HANDLE file = CreateFileA(name, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                      FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, file) << name;
            DWORD written = 0;
            EXPECT_TRUE(WriteFile(file, "line\n", 5, &written, nullptr));
            CloseHandle(file);
        }
    }
    EXPECT_EQ("old\nline\nline\n", read("log.tst"));
    EXPECT_EQ("line\nline\n", read("new.tst"));
}

TEST_F(FileKindsTest, AReplacementKeepsTheReplacedFilesPermissionsAndNeverTakesAFolder) {
    write("saved.3ds", "old");
    ASSERT_EQ(0, chmod("saved.3ds", 0600));
    write("new.tmp", "new");
    ASSERT_EQ(0, chmod("new.tmp", 0644));
    ASSERT_TRUE(ReplaceFileA("saved.3ds", "new.tmp", nullptr, 0, nullptr, nullptr));
    EXPECT_EQ("new", read("saved.3ds"));
    EXPECT_FALSE(fs::exists("new.tmp"));
    struct stat st;
    ASSERT_EQ(0, stat("saved.3ds", &st));
    EXPECT_EQ(0600u, st.st_mode & 07777);

    fs::create_directory("empty.3ds");
    write("other.tmp", "other");
    EXPECT_FALSE(ReplaceFileA("empty.3ds", "other.tmp", nullptr, 0, nullptr, nullptr));
    EXPECT_FALSE(ReplaceFileA("missing.3ds", "other.tmp", nullptr, 0, nullptr, nullptr));
    EXPECT_TRUE(fs::is_directory("empty.3ds"));
    EXPECT_EQ("other", read("other.tmp"));
}

TEST_F(FileKindsTest, AStreamTakesOverTheHandlesFile) {
    write("data.bin", "abc");
    HANDLE file = CreateFileA("data.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
    ASSERT_GE(descriptor, 0);
    EXPECT_FALSE(CloseHandle(file)) << "the handle is given up";
    std::FILE* stream = _fdopen(descriptor, "rb");
    ASSERT_NE(nullptr, stream);
    char text[4] = {};
    EXPECT_EQ(3u, std::fread(text, 1, 3, stream));
    EXPECT_STREQ("abc", text);
    EXPECT_EQ(0, std::fclose(stream));
    EXPECT_EQ(-1, _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY));
}

TEST_F(FileKindsTest, ARelativeNameHasNoFullPathOnceTheCurrentFolderIsGone) {
    fs::create_directory("gone");
    fs::current_path("gone");
    fs::remove(root + "/gone");
    char full[MAX_PATH];
    EXPECT_EQ(0u, GetFullPathNameA("model.x", sizeof full, full, nullptr));
    EXPECT_EQ(nullptr, _fullpath(full, "model.x", sizeof full));
    ASSERT_NE(0u, GetFullPathNameA("/tmp/model.x", sizeof full, full, nullptr));
    EXPECT_STREQ("/tmp/model.x", full);
}

}  // namespace
