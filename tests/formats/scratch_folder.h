// Runs each test in a fresh folder of its own: the code under test writes
// "file.tst" and "chunks.tst" into the working folder.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "error_box_recorder.h"

// Gives each test a fresh temporary folder as its working folder and returns to the previous one
// afterwards, so files the code writes by relative name land in a folder only that test uses.
class InScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        // mkdtemp makes a new folder with a unique name by replacing the trailing XXXXXX, and it
        // writes that name into its argument, so the pattern is copied into a writable, NUL-ended
        // buffer rather than passed as c_str().
        std::string pattern = (std::filesystem::temp_directory_path() / "murrelin-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        ASSERT_NE(mkdtemp(buffer.data()), nullptr);
        folder_ = buffer.data();
        std::filesystem::current_path(folder_);
        // Clearing the recorded boxes here means a test sees only the boxes shown while it ran.
        shownErrorBoxes().clear();
    }
    void TearDown() override {
        // Leave the scratch folder before deleting it, so the process does not keep a removed
        // folder as its working folder.
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        // A test may change the folder's bits, so owner rwx is restored first so that remove_all
        // can list and delete its contents; errors go to the error_code, so cleanup does not
        // throw.
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(folder_, ignored);
    }

    // A missing or unreadable file gives an empty string, because the stream fails and both
    // iterators compare equal.
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Replaces any earlier content of the file, and writes the bytes unchanged.
    static void writeFile(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    // getline drops each '\n', and a last line with no newline is still returned.
    static std::vector<std::string> lines(const std::string& path) {
        std::ifstream in(path);
        std::vector<std::string> result;
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }

    // The names in the scratch folder, sorted: what a save left behind.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        // Only the folder's own entries are listed, not what lies in the folders inside it.
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path folder_;

private:
    std::filesystem::path previous_;
};
