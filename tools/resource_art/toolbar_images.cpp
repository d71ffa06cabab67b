// The toolbar strip: six 16 x 15 buttons on the light grey button face.
#include "indexed_image.h"

namespace art {
namespace {

constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 15;

const std::string kLegend = "bnkrRw";
const std::vector<uint8_t> kLegendColours = {Blue, Navy, Black, Red, DarkRed, White};

std::vector<std::string> magnifier() {
    return {
        "................",
        "....bbbbb.......",
        "...bwwwwwb......",
        "..bwwwkwwwb.....",
        "..bwwwkwwwb.....",
        "..bwkkkkkwb.....",
        "..bwwwkwwwb.....",
        "..bwwwkwwwb.....",
        "...bwwwwwb......",
        "....bbbbbnn.....",
        "..........nnn...",
        "...........nnn..",
        "............nnn.",
        ".............n..",
        "................",
    };
}

std::vector<std::string> minusMagnifier() {
    auto rows = magnifier();
    rows[3] = rows[4] = rows[6] = rows[7] = "..bwwwwwwwb.....";
    return rows;
}

const std::vector<std::string> kLeftArrow = {
    "................",
    "................",
    "................",
    "......R.........",
    ".....RR.........",
    "....RrRRRRRRRR..",
    "...RrrrrrrrrrR..",
    "..RrrrrrrrrrrR..",
    "...RrrrrrrrrrR..",
    "....RrRRRRRRRR..",
    ".....RR.........",
    "......R.........",
    "................",
    "................",
    "................",
};

const std::vector<std::string> kMoveCross = {
    "................",
    ".......n........",
    "......nnn.......",
    ".....nnnnn......",
    ".......n........",
    "...n...n...n....",
    "..nn...n...nn...",
    ".nnnnnnnnnnnnn..",
    "..nn...n...nn...",
    "...n...n...n....",
    ".......n........",
    ".....nnnnn......",
    "......nnn.......",
    ".......n........",
    "................",
};

const std::vector<std::string> kScaleCross = {
    "................",
    ".....nnnnn......",
    ".......n........",
    ".......n........",
    ".......n........",
    ".n.....n.....n..",
    ".n.....n.....n..",
    ".nnnnnnnnnnnnn..",
    ".n.....n.....n..",
    ".n.....n.....n..",
    ".......n........",
    ".......n........",
    ".......n........",
    ".....nnnnn......",
    "................",
};

// One arrow bent along the upper left of a circle; the second is the same arrow
// turned half a circle about the centre (7, 7).
const std::vector<std::string> kRotateHalf = {
    "................",
    "................",
    ".....nnnnn......",
    "...nn.....nn....",
    "...n.....nnnnn..",
    "..n.......nnn...",
    "..n........n....",
    "..n.............",
};

std::vector<std::string> rotateArrows() {
    std::vector<std::string> rows(kButtonHeight, std::string(kButtonWidth, '.'));
    for (int y = 0; y < static_cast<int>(kRotateHalf.size()); ++y)
        for (int x = 0; x < kButtonWidth; ++x) {
            if (kRotateHalf[y][x] == '.') continue;
            rows[y][x] = kRotateHalf[y][x];
            int tx = 14 - x, ty = 14 - y;
            if (tx >= 0 && ty >= 0 && ty < kButtonHeight) rows[ty][tx] = kRotateHalf[y][x];
        }
    return rows;
}

}  // namespace

IndexedImage toolbarStrip() {
    const std::vector<std::vector<std::string>> buttons = {
        magnifier(), minusMagnifier(), kLeftArrow, kMoveCross, kScaleCross, rotateArrows(),
    };
    IndexedImage strip(kButtonWidth * static_cast<int>(buttons.size()), kButtonHeight, LightGrey);
    for (size_t i = 0; i < buttons.size(); ++i)
        strip.draw(static_cast<int>(i) * kButtonWidth, 0, buttons[i], kLegend, kLegendColours);
    return strip;
}

}  // namespace art
