// The one registry key the program reads, and the absence of all others.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

// The environment variable is set before the key is opened, and the value reads back as that path.
// Its size of 14 is the 13 path characters plus the terminator.
TEST(Registry, MediaKeyAnswersWithTheInstallPath) {
    setenv("MURRELIN_INSTALL_PATH", "/opt/murrelin", 1);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Varnholt\\Media", 0, KEY_READ, &key), ERROR_SUCCESS);
    char path[64] = {};
    DWORD size = sizeof(path), type = 0;
    ASSERT_EQ(RegQueryValueExA(key, "Install Path", nullptr, &type, reinterpret_cast<BYTE*>(path), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_STREQ(path, "/opt/murrelin");
    EXPECT_EQ(size, 14u) << "size includes the terminator";
    // A 4-byte buffer is too small. The query fails with ERROR_MORE_DATA but still writes the 14
    // bytes needed into size.
    char tiny[4];
    size = sizeof(tiny);
    EXPECT_EQ(RegQueryValueExA(key, "Install Path", nullptr, nullptr, reinterpret_cast<BYTE*>(tiny), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 14u);
    // A value that does not exist fails with ERROR_FILE_NOT_FOUND even when the type, data and
    // size pointers are all null.
    EXPECT_EQ(RegQueryValueExA(key, "Other", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // The first close invalidates the handle, so closing it a second time fails.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

TEST(Registry, BuildTreeIsTheDefaultInstallPath) {
    // With the variable unset, the value falls back to a path that exists on disk. The lower-case
    // key path shows that key names match regardless of case.
    unsetenv("MURRELIN_INSTALL_PATH");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\varnholt\\media", 0, KEY_READ, &key), ERROR_SUCCESS);
    char path[1024] = {};
    DWORD size = sizeof(path);
    ASSERT_EQ(RegQueryValueExA(key, "Install Path", nullptr, nullptr, reinterpret_cast<BYTE*>(path), &size), ERROR_SUCCESS);
    EXPECT_GT(strlen(path), 0u);
    EXPECT_NE(GetFileAttributesA(path), INVALID_FILE_ATTRIBUTES);
    RegCloseKey(key);
}

TEST(Registry, EveryOtherKeyIsAbsent) {
    const struct {
        HKEY root;
        const char* key;
    } cases[] = {{HKEY_LOCAL_MACHINE, "Software\\Varnholt"},
                 {HKEY_LOCAL_MACHINE, "Software\\Microsoft\\DirectX"},
                 {HKEY_CURRENT_USER, "Software\\Varnholt\\Media"},
                 {HKEY_LOCAL_MACHINE, "Software\\Varnholt\\Media\\Sub"}};
    for (const auto& c : cases) {
        // key starts non-null, so the check after the call shows that a failed open writes
        // nullptr. The parent key, a child key and the same path under HKEY_CURRENT_USER are all
        // absent.
        HKEY key = reinterpret_cast<HKEY>(1);
        EXPECT_EQ(RegOpenKeyExA(c.root, c.key, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND) << c.key;
        EXPECT_EQ(key, nullptr);
    }
}

}  // namespace
