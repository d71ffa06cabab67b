// Runs each test in a fresh folder of its own under /tmp, removed afterwards with everything
// in it; InFreshWorkingFolder also makes it the working folder for the test's length.
#pragma once
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class InFreshFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/murrelin-folder-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // The path of `name` inside the folder.
    std::string at(const std::string& name) const { return root + "/" + name; }
    static void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string root;
};

class InFreshWorkingFolder : public InFreshFolder {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        InFreshFolder::SetUp();
        std::filesystem::current_path(root);
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        InFreshFolder::TearDown();
    }

private:
    std::filesystem::path previous;
};
