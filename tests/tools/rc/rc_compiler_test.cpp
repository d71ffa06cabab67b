// The build's resource compiler: scripts in, documented binary templates out.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "script_parser.h"
#include "source_text.h"

namespace {

using Bytes = std::vector<uint8_t>;

class RcCompilerTest : public ::testing::Test {
protected:
    std::string dir_ = ::testing::TempDir();

    void writeFile(const std::string& name, const std::string& text) {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
    }
    std::vector<rc::Resource> compile(const std::string& script) {
        writeFile("t.rc", script);
        return rc::compileScript(dir_ + "/t.rc");
    }
    static Bytes only(const std::vector<rc::Resource>& r) {
        EXPECT_EQ(r.size(), 1u);
        return r.empty() ? Bytes{} : r[0].data;
    }
};

// Little-endian helpers to spell expected bytes.
void w16(Bytes& b, uint32_t v) {
    b.push_back(v & 0xff);
    b.push_back((v >> 8) & 0xff);
}
void w32(Bytes& b, uint32_t v) {
    w16(b, v & 0xffff);
    w16(b, v >> 16);
}
void wtext(Bytes& b, const std::string& s) {
    for (unsigned char c : s) w16(b, c);
    w16(b, 0);
}

TEST_F(RcCompilerTest, MenuTemplateHasPopupsSeparatorsEndFlagsAndTabText) {
    auto r = compile(
        "#define IDM_OPEN 40011\n"
        "141 MENU\nBEGIN\n"
        "  POPUP \"&File\"\n  BEGIN\n"
        "    MENUITEM \"Open\", IDM_OPEN\n"
        "    MENUITEM SEPARATOR\n"
        "    MENUITEM \"E&xit\\tESC\", 40006, CHECKED, GRAYED\n"
        "  END\n"
        "END\n");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].type.id, 4);
    EXPECT_EQ(r[0].name.id, 141);
    Bytes want;
    w16(want, 0), w16(want, 0);
    w16(want, 0x10 | 0x80), wtext(want, "&File");
    w16(want, 0), w16(want, 40011), wtext(want, "Open");
    w16(want, 0), w16(want, 0), wtext(want, "");
    w16(want, 0x80 | 0x08 | 0x01), w16(want, 40006), wtext(want, "E&xit\tESC");
    EXPECT_EQ(r[0].data, want);
}

TEST_F(RcCompilerTest, MenuExTemplateAlignsItemsToFourBytes) {
    auto data = only(compile("7 MENUEX\nBEGIN\n"
                             "  POPUP \"P\", 5, MFT_STRING, MFS_ENABLED, 9\n  BEGIN\n"
                             "    MENUITEM \"Ab\", 6, MFT_STRING, MFS_CHECKED\n  END\n"
                             "END\n"));
    Bytes want;
    w16(want, 1), w16(want, 4), w32(want, 0);
    w32(want, 0), w32(want, 0), w32(want, 5), w16(want, 0x81), wtext(want, "P");  // 14 + 4 bytes
    while (want.size() % 4) want.push_back(0);
    w32(want, 9);
    w32(want, 0), w32(want, 8), w32(want, 6), w16(want, 0x80), wtext(want, "Ab");
    EXPECT_EQ(data, want);
}

TEST_F(RcCompilerTest, AcceleratorEntriesCarryFlagsAndTheLastMark) {
    struct Case {
        const char* line;
        uint16_t flags, key, id;
    } cases[] = {
        {"VK_ESCAPE, 40006, VIRTKEY, NOINVERT", 0x03, 0x1B, 40006},
        {"\"X\", 40006, VIRTKEY, ALT, NOINVERT", 0x13, 'X', 40006},
        {"\"d\", 40037, VIRTKEY, CONTROL, NOINVERT", 0x0B, 'D', 40037},
        {"VK_RETURN, 40003, VIRTKEY, ALT, SHIFT", 0x15, 0x0D, 40003},
        {"\"a\", 7", 0x00, 'a', 7},
        {"\"^C\", 8", 0x00, 3, 8},
    };
    for (const Case& c : cases) {
        auto data = only(compile(std::string("1 ACCELERATORS\nBEGIN\n") + c.line + "\nEND\n"));
        Bytes want;
        w16(want, c.flags | 0x80), w16(want, c.key), w16(want, c.id), w16(want, 0);
        EXPECT_EQ(data, want) << c.line;
    }
}

TEST_F(RcCompilerTest, DialogTemplateWithFontDefaultsAndClassAtoms) {
    auto data = only(compile("148 DIALOG 0, 0, 243, 190\n"
                             "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
                             "CAPTION \"Plane\"\n"
                             "FONT 8, \"MS Sans Serif\"\n"
                             "BEGIN\n"
                             "  DEFPUSHBUTTON \"OK\", IDOK, 61, 169, 50, 14\n"
                             "  EDITTEXT 1041, 87, 66, 40, 14, ES_AUTOHSCROLL | NOT WS_TABSTOP\n"
                             "  CONTROL \"xy\", 1033, \"Button\", BS_AUTOCHECKBOX | WS_TABSTOP, 31, 31, 43, 10\n"
                             "  GROUPBOX \"\", -1, 19, 18, 96, 72\n"
                             "END\n"));
    Bytes want;
    w32(want, 0x80C80080 | 0x40), w32(want, 0), w16(want, 4);
    for (int v : {0, 0, 243, 190}) w16(want, v);
    w16(want, 0), w16(want, 0), wtext(want, "Plane");
    w16(want, 8), wtext(want, "MS Sans Serif");
    auto item = [&](uint32_t style, int x, int y, int cx, int cy, uint16_t id, uint16_t atom, const char* text) {
        while (want.size() % 4) want.push_back(0);
        w32(want, style), w32(want, 0);
        for (int v : {x, y, cx, cy}) w16(want, v);
        w16(want, id), w16(want, 0xffff), w16(want, atom), wtext(want, text), w16(want, 0);
    };
    item(0x50010001, 61, 169, 50, 14, 1, 0x80, "OK");
    item(0x50800080, 87, 66, 40, 14, 1041, 0x81, "");
    item(0x50010003, 31, 31, 43, 10, 1033, 0x80, "xy");
    item(0x50000007, 19, 18, 96, 72, 0xffff, 0x80, "");
    EXPECT_EQ(data, want);
}

TEST_F(RcCompilerTest, DialogExCarriesHelpIdsWeightAndDwordIds) {
    auto data = only(compile("9 DIALOGEX 1, 2, 3, 4, 77\nSTYLE WS_POPUP | DS_SETFONT\n"
                             "FONT 9, \"Tahoma\", 700, 1, 0\n"
                             "BEGIN\n  LTEXT \"Hi\", 70000, 5, 6, 7, 8, 0, 0, 99\nEND\n"));
    Bytes want;
    w16(want, 1), w16(want, 0xffff), w32(want, 77), w32(want, 0), w32(want, 0x80000040), w16(want, 1);
    for (int v : {1, 2, 3, 4}) w16(want, v);
    w16(want, 0), w16(want, 0), wtext(want, "");
    w16(want, 9), w16(want, 700), want.push_back(1), want.push_back(0), wtext(want, "Tahoma");
    while (want.size() % 4) want.push_back(0);
    w32(want, 99), w32(want, 0), w32(want, 0x50000000);  // a given style, even 0, replaces WS_GROUP
    for (int v : {5, 6, 7, 8}) w16(want, v);
    w32(want, 70000), w16(want, 0xffff), w16(want, 0x82), wtext(want, "Hi"), w16(want, 0);
    EXPECT_EQ(data, want);
}

TEST_F(RcCompilerTest, RawDataBlocksAndFilesAndIncludes) {
    writeFile("ids.h", "#ifndef IDS_H\n#define IDS_H\n#define MY_ID 12 /* twelve */\n#endif\n");
    writeFile("blob.bin", std::string("\x01\x02\x03", 3));
    auto r = compile("#include <windows.h>\n#include \"ids.h\"\n"
                     "MY_ID RCDATA\nBEGIN\n 1, 0x0203L, \"ab\"\nEND\n"
                     "13 RCDATA \"blob.bin\"\n"
                     "NAMED DLGINIT\nBEGIN\n 5, 0\nEND\n");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].name.id, 12);
    EXPECT_EQ(r[0].data, (Bytes{1, 0, 3, 2, 0, 0, 'a', 'b'}));
    EXPECT_EQ(r[1].data, (Bytes{1, 2, 3}));
    EXPECT_EQ(r[2].type.id, 240);
    EXPECT_EQ(r[2].name.text, "NAMED");
}

TEST_F(RcCompilerTest, FaultsNameTheLine) {
    const char* bad[] = {
        "1 MENU\nBEGIN\n  MENUITEM \"a\" 5\n  BOGUS\nEND\n",
        "1 ACCELERATORS\nBEGIN\n \"ab\", 3\nEND\n",
        "1 DIALOG 0, 0, 10\nBEGIN\nEND\n",
        "1 DIALOG 0,0,1,1\nSTYLE NO_SUCH_STYLE\nBEGIN\nEND\n",
        "1 RCDATA\nBEGIN\n \"unterminated\nEND\n",
        "1 BITMAP \"missing.bmp\"\n",
        "#if 1\n1 RCDATA { 1 }\n",
    };
    for (const char* script : bad) {
        try {
            compile(script);
            ADD_FAILURE() << "accepted: " << script;
        } catch (const rc::ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("t.rc"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
