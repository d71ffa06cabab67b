// Paths written the platform's way reach the files here.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "fresh_working_folder.h"

namespace {

class PathTest : public InFreshWorkingFolder {
protected:
    void SetUp() override {
        InFreshWorkingFolder::SetUp();
        ASSERT_EQ(mkdir((root + "/Media").c_str(), 0755), 0);
        write(root + "/Media/Cube.x", "xof");
    }
};

TEST_F(PathTest, SeparatorsDrivesAndLetterCaseAllResolve) {
    const char* names[] = {"Media\\Cube.x", "Media/Cube.x", "media\\cube.X", "C:Media\\Cube.x", "./Media/../Media/Cube.x"};
    for (const char* name : names) {
        HANDLE f = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE) << name;
        char text[8] = {};
        DWORD got = 0;
        EXPECT_TRUE(ReadFile(f, text, sizeof(text) - 1, &got, nullptr));
        EXPECT_STREQ(text, "xof") << name;
        EXPECT_EQ(GetFileSize(f, nullptr), 3u);
        CloseHandle(f);
    }
    std::string absolute = "C:" + root + "\\Media\\Cube.x";
    EXPECT_NE(GetFileAttributesA(absolute.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA("Media"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

TEST_F(PathTest, FullPathOfADriveDefaultKeepsItsBareName) {
    char full[MAX_PATH];
    char* part = nullptr;
    DWORD n = GetFullPathNameA("C:\\Varnholt\\Media\\cube.x", sizeof(full), full, &part);
    ASSERT_GT(n, 0u);
    EXPECT_STREQ(full, "\\Varnholt\\Media\\cube.x");
    ASSERT_NE(part, nullptr);
    EXPECT_STREQ(part, "cube.x");
    EXPECT_EQ(GetFileAttributesA(full), INVALID_FILE_ATTRIBUTES);
}

TEST_F(PathTest, FullPathOfARelativeName) {
    char full[MAX_PATH];
    char* part = nullptr;
    DWORD n = GetFullPathNameA("Media/x/../Cube.x", sizeof(full), full, &part);
    EXPECT_EQ(std::string(full), root + "/Media/Cube.x");
    EXPECT_EQ(n, strlen(full));
    EXPECT_STREQ(part, "Cube.x");
    char small[4];
    EXPECT_EQ(GetFullPathNameA("Media/Cube.x", sizeof(small), small, nullptr), n + 1) << "too small: the size needed";
}

TEST_F(PathTest, CurrentFolderRoundTrips) {
    ASSERT_TRUE(SetCurrentDirectoryA("MEDIA"));
    char here[MAX_PATH];
    GetCurrentDirectoryA(sizeof(here), here);
    EXPECT_EQ(std::string(here), root + "/Media");
    EXPECT_FALSE(SetCurrentDirectoryA("nowhere"));
}

TEST_F(PathTest, OpenFailuresNameTheirCause) {
    HANDLE f = CreateFileA("missing.x", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(f, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    f = CreateFileA("no\\such\\folder\\x", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    EXPECT_EQ(f, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(CloseHandle(f));
}

TEST_F(PathTest, WriteCreatesAndReportsAnExistingFile) {
    HANDLE f = CreateFileA("Media\\out.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), 0u);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(f, "hello", 5, &written, nullptr));
    EXPECT_EQ(written, 5u);
    CloseHandle(f);
    f = CreateFileA("Media\\out.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(f);
    struct stat st;
    ASSERT_EQ(stat((root + "/Media/out.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0) << "CREATE_ALWAYS truncates";
}

}  // namespace
