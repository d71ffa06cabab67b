// The file-name rules of the File commands, as a table of names and roads.
#include <gtest/gtest.h>

#include <cstring>

#include "FileNameRules.h"

namespace {

// Is3dsName takes any name ending in 3ds in any case, with or without a dot, even "3ds" alone.
// IsXSaveName takes any name ending in x or X, so "model.max" and "x" pass. Only the last ending
// counts: "model.3ds.x" is an .x name and "model.x.3ds" a .3ds one.
TEST(FileNameRules, EndingsChooseTheRoad) {
    const struct {
        const char* title;
        bool model3ds;
        bool xSave;
    } cases[] = {
        {"knot.x", false, true},      {"KNOT.X", false, true},      {"model.3ds", true, false},
        {"MODEL.3DS", true, false},   {"model.3Ds", true, false},   {"model.3dS", true, false},
        {"model3ds", true, false},    {"model.3ds.x", false, true}, {"model.x.3ds", true, false},
        {"model.max", false, true},   {"model.obj", false, false},  {"3ds", true, false},
        {"ds", false, false},         {"x", false, true},           {"", false, false},
        {"model.3d", false, false},   {"model.4ds", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Is3dsName(c.title), c.model3ds) << '"' << c.title << '"';
        EXPECT_EQ(IsXSaveName(c.title), c.xSave) << '"' << c.title << '"';
    }
    // A null name is not a .3ds name.
    EXPECT_FALSE(Is3dsName(nullptr));
}

TEST(FileNameRules, FoldersEndAtEitherSeparator) {
    const struct {
        const char* path;
        const char* folder;
        const char* title;
    } cases[] = {
        {"C:\\Media\\knot.x", "C:\\Media", "knot.x"},
        {"/tmp/media/knot.x", "/tmp/media", "knot.x"},
        {"C:\\mixed/folder\\a.3ds", "C:\\mixed/folder", "a.3ds"},
        {"/tmp\\back/a.x", "/tmp\\back", "a.x"},
        {"knot.x", "knot.x", "knot.x"},
        {"/knot.x", "", "knot.x"},
    };
    for (const auto& c : cases) {
        // CutToFolder writes into the buffer, so each path is first copied out of its read-only
        // literal. The title is checked before the cut changes the buffer. A path without a
        // separator stays whole, and one whose only separator comes first becomes empty.
        char path[64];
        strcpy(path, c.path);
        EXPECT_STREQ(TitleOfPath(path), c.title) << c.path;
        CutToFolder(path);
        EXPECT_STREQ(path, c.folder) << c.path;
    }
}

}  // namespace
