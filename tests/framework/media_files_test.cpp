#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <sys/stat.h>

#include "MediaFiles.h"

namespace {

class MediaFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[MAX_PATH];
        GetCurrentDirectoryA(sizeof(folder), folder);
        workingFolder = folder;
        WriteFile("media_test_cube.x");
    }
    void TearDown() override { remove("media_test_cube.x"); }

    static void WriteFile(const char* name) {
        FILE* file = fopen(name, "wb");
        ASSERT_NE(nullptr, file);
        fputs("xof 0303txt 0032\n", file);
        fclose(file);
    }

    std::string workingFolder;
};

TEST_F(MediaFilesTest, ExistingFullPathIsTakenAsItIs) {
    char full[MAX_PATH];
    ASSERT_NE(0u, GetFullPathNameA("media_test_cube.x", sizeof(full), full, nullptr));
    char found[MAX_PATH];
    EXPECT_EQ(S_OK, LocateMediaFile(found, sizeof(found), full));
    EXPECT_STREQ(full, found);
}

TEST_F(MediaFilesTest, BareNameInTheWorkingFolderIsFoundFromAnyFolder) {
    char found[MAX_PATH];
    EXPECT_EQ(S_OK, LocateMediaFile(found, sizeof(found), "C:\\Varnholt\\Media\\media_test_cube.x"));
    EXPECT_STREQ("media_test_cube.x", found);
}

TEST_F(MediaFilesTest, MissingFileIsReportedAndTheNameGivenBack) {
    char found[MAX_PATH];
    const HRESULT result = LocateMediaFile(found, sizeof(found), "no_such_mesh_anywhere.x");
    if (result == E_FAIL) {
        EXPECT_STREQ("", found) << "no media folder: the destination is empty";
    } else {
        EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), result);
        EXPECT_STREQ("no_such_mesh_anywhere.x", found);
    }
}

// What is not a plain file is not found, and the search does not wait on it: opening
// a FIFO to see whether it is there would wait for a writer for ever.
TEST_F(MediaFilesTest, WhatIsNotAPlainFileIsNotFound) {
    remove("media_test_pipe.x");
    ASSERT_EQ(0, mkfifo("media_test_pipe.x", 0600));
    for (const char* name : {"media_test_pipe.x", "/dev/zero"}) {
        char found[MAX_PATH];
        const HRESULT result = LocateMediaFile(found, sizeof(found), name);
        EXPECT_TRUE(result == E_FAIL || result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) << name;
    }
    remove("media_test_pipe.x");
}

TEST_F(MediaFilesTest, TooSmallBufferFails) {
    char found[8];
    memset(found, 'x', sizeof(found));
    EXPECT_EQ(E_FAIL, LocateMediaFile(found, sizeof(found), "media_test_cube.x"));
    EXPECT_EQ(E_INVALIDARG, LocateMediaFile(found, 0, "media_test_cube.x"));
    EXPECT_EQ(E_INVALIDARG, LocateMediaFile(nullptr, 8, "media_test_cube.x"));
    EXPECT_EQ(E_INVALIDARG, LocateMediaFile(found, sizeof(found), nullptr));
}

TEST_F(MediaFilesTest, MediaFolderEndsWithTheMediaSuffix) {
    char folder[MAX_PATH];
    const HRESULT result = GetSampleMediaFolder(folder, sizeof(folder));
    if (result == E_FAIL) {
        EXPECT_STREQ("", folder);
        return;
    }
    ASSERT_EQ(S_OK, result);
    const std::string text = folder;
    ASSERT_GE(text.size(), 7u);
    EXPECT_EQ("\\Media\\", text.substr(text.size() - 7));

    char tiny[4];
    EXPECT_NE(S_OK, GetSampleMediaFolder(tiny, sizeof(tiny)));
    EXPECT_EQ(0, tiny[sizeof(tiny) - 1]) << "always terminated";
}

}  // namespace
