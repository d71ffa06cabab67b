// The committed toolbar bitmap and icon are what the art generator draws.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "indexed_image.h"

namespace {

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(ResourceArt, CommittedFilesMatchTheGenerator) {
    EXPECT_EQ(readFile(MURRELIN_RESOURCES_DIR "/toolbar.bmp"), art::bmpFile(art::toolbarStrip()))
        << "run: resource_art resources";
    EXPECT_EQ(readFile(MURRELIN_RESOURCES_DIR "/murrelin.ico"),
              art::icoFile({art::programIcon(32), art::programIcon(16)}))
        << "run: resource_art resources";
}

TEST(ResourceArt, ToolbarStripIsSixButtonsOnTheButtonFace) {
    art::IndexedImage strip = art::toolbarStrip();
    ASSERT_EQ(strip.width, 96);
    ASSERT_EQ(strip.height, 15);
    for (int b = 0; b < 6; ++b) {
        int ink = 0;
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 16; ++x) ink += strip.at(b * 16 + x, y) != art::LightGrey;
        EXPECT_GT(ink, 20) << "button " << b;
        // Each button keeps its right column as ground, so images do not touch.
        for (int y = 0; y < 15; ++y) EXPECT_EQ(strip.at(b * 16 + 15, y), art::LightGrey) << "button " << b;
    }
    EXPECT_EQ(strip.at(2 * 16 + 7, 7), art::Red) << "the arrow is red";
    EXPECT_EQ(strip.at(3 * 16 + 7, 7), art::Navy) << "the move cross is dark blue";
}

}  // namespace
