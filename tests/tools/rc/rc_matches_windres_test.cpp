// Every dialog our resource compiler makes gives each control the class, styles, id
// and rectangle that MinGW's windres gives it, for the program's own scripts and for
// a script of every control statement with and without styles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dialog_template_reader.h"
#include "script_parser.h"

namespace {

namespace fs = std::filesystem;
using rc_check::Dialog;
using rc_check::DialogItem;

constexpr uint16_t kRtDialog = 5;

std::vector<uint8_t> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string keyOf(const rc_check::NameOrOrdinal& name) { return name.describe(); }

// The dialogs of a script as windres compiles it, by resource name.
std::map<std::string, Dialog> dialogsFromWindres(const fs::path& script, const fs::path& work) {
    const fs::path res = work / (script.stem().string() + ".res");
    const fs::path errors = work / (script.stem().string() + ".err");
    std::ostringstream command;
    command << "'" << MURRELIN_WINDRES << "' -O res -I '" << script.parent_path().string() << "' -o '" << res.string()
            << "' '" << script.string() << "' 2> '" << errors.string() << "'";
    std::map<std::string, Dialog> out;
    if (std::system(command.str().c_str()) != 0) {
        const std::vector<uint8_t> said = fileBytes(errors);
        ADD_FAILURE() << "windres failed on " << script << ": " << std::string(said.begin(), said.end());
        return out;
    }
    auto entries = rc_check::readResFile(fileBytes(res));
    if (!entries) {
        ADD_FAILURE() << "unreadable .res from windres: " << res;
        return out;
    }
    for (const rc_check::ResEntry& e : *entries) {
        if (!e.type.isOrdinal || e.type.ordinal != kRtDialog) continue;
        auto dialog = rc_check::readDialogTemplate(e.data);
        if (dialog) out[keyOf(e.name)] = *dialog;
        else ADD_FAILURE() << "windres's dialog " << keyOf(e.name) << " is unreadable";
    }
    return out;
}

// The same from our compiler.
std::map<std::string, Dialog> dialogsFromOurs(const fs::path& script) {
    std::map<std::string, Dialog> out;
    for (const rc::Resource& r : rc::compileScript(script.string())) {
        if (!r.type.text.empty() || r.type.id != kRtDialog) continue;
        rc_check::NameOrOrdinal name;
        name.isOrdinal = r.name.text.empty();
        name.ordinal = r.name.id;
        name.text = r.name.text;
        auto dialog = rc_check::readDialogTemplate(r.data);
        if (dialog) out[keyOf(name)] = *dialog;
        else ADD_FAILURE() << "our dialog " << keyOf(name) << " is unreadable";
    }
    return out;
}

std::string hex(uint32_t v) {
    std::ostringstream s;
    s << "0x" << std::hex << v;
    return s.str();
}

void expectSameDialog(const std::string& where, const Dialog& theirs, const Dialog& ours) {
    EXPECT_EQ(ours.extended, theirs.extended) << where;
    EXPECT_EQ(hex(ours.style), hex(theirs.style)) << where << ": dialog style";
    EXPECT_EQ(hex(ours.exStyle), hex(theirs.exStyle)) << where << ": dialog extended style";
    EXPECT_EQ(std::vector<int>({ours.x, ours.y, ours.cx, ours.cy}),
              std::vector<int>({theirs.x, theirs.y, theirs.cx, theirs.cy}))
        << where << ": dialog rectangle";
    EXPECT_EQ(ours.title, theirs.title) << where;
    EXPECT_EQ(ours.pointSize, theirs.pointSize) << where;
    EXPECT_EQ(ours.face, theirs.face) << where;
    ASSERT_EQ(ours.items.size(), theirs.items.size()) << where << ": controls";
    for (size_t i = 0; i < ours.items.size(); ++i) {
        const DialogItem& a = ours.items[i];
        const DialogItem& b = theirs.items[i];
        const std::string control = where + ", control " + std::to_string(i) + " " + b.title.describe() + " id " +
                                    std::to_string(static_cast<int32_t>(b.id));
        EXPECT_EQ(a.className, b.className) << control;
        EXPECT_EQ(hex(a.style), hex(b.style)) << control << ": style";
        EXPECT_EQ(hex(a.exStyle), hex(b.exStyle)) << control << ": extended style";
        EXPECT_EQ(a.id, b.id) << control;
        EXPECT_EQ(a.helpId, b.helpId) << control;
        EXPECT_EQ(std::vector<int>({a.x, a.y, a.cx, a.cy}), std::vector<int>({b.x, b.y, b.cx, b.cy}))
            << control << ": rectangle";
        EXPECT_EQ(a.title.describe(), b.title.describe()) << control << ": text";
    }
}

void expectSameDialogs(const fs::path& script, const fs::path& work) {
    const auto theirs = dialogsFromWindres(script, work);
    const auto ours = dialogsFromOurs(script);
    std::vector<std::string> theirNames, ourNames;
    for (const auto& [name, d] : theirs) theirNames.push_back(name);
    for (const auto& [name, d] : ours) ourNames.push_back(name);
    ASSERT_EQ(ourNames, theirNames) << script << ": the dialogs";
    for (const auto& [name, d] : theirs) expectSameDialog(script.filename().string() + " dialog " + name, d, ours.at(name));
}

class RcMatchesWindres : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string(MURRELIN_WINDRES).empty() || !fs::exists(MURRELIN_WINDRES))
            GTEST_SKIP() << "MinGW's windres (binutils-mingw-w64-i686) is not installed";
        work_ = fs::path(::testing::TempDir()) / "rc_matches_windres";
        fs::create_directories(work_);
    }
    fs::path work_;
};

TEST_F(RcMatchesWindres, EveryDialogOfTheProgramsScripts) {
    std::vector<fs::path> scripts;
    for (const auto& entry : fs::directory_iterator(MURRELIN_RESOURCES_DIR))
        if (entry.path().extension() == ".rc") scripts.push_back(entry.path());
    std::sort(scripts.begin(), scripts.end());
    ASSERT_FALSE(scripts.empty()) << MURRELIN_RESOURCES_DIR;
    for (const fs::path& script : scripts) expectSameDialogs(script, work_);
}

// Each control statement with its default style, with a style given, and with NOT.
TEST_F(RcMatchesWindres, EveryControlStatementWithAndWithoutStyles) {
    const char* statements[] = {
        "LTEXT \"a\", 1, 1, 2, 3, 4",
        "LTEXT \"a\", 2, 1, 2, 3, 4, WS_BORDER",
        "LTEXT \"a\", 3, 1, 2, 3, 4, SS_NOPREFIX, WS_EX_STATICEDGE",
        "RTEXT \"a\", 4, 1, 2, 3, 4",
        "RTEXT \"a\", 5, 1, 2, 3, 4, WS_TABSTOP",
        "CTEXT \"a\", 6, 1, 2, 3, 4",
        "CTEXT \"a\", 7, 1, 2, 3, 4, NOT WS_VISIBLE",
        "PUSHBUTTON \"a\", 8, 1, 2, 3, 4",
        "PUSHBUTTON \"a\", 9, 1, 2, 3, 4, WS_GROUP",
        "PUSHBUTTON \"a\", 10, 1, 2, 3, 4, NOT WS_TABSTOP",
        "DEFPUSHBUTTON \"a\", 11, 1, 2, 3, 4",
        "DEFPUSHBUTTON \"a\", 12, 1, 2, 3, 4, WS_DISABLED",
        "CHECKBOX \"a\", 13, 1, 2, 3, 4",
        "CHECKBOX \"a\", 14, 1, 2, 3, 4, WS_GROUP",
        "AUTOCHECKBOX \"a\", 15, 1, 2, 3, 4",
        "AUTOCHECKBOX \"a\", 16, 1, 2, 3, 4, BS_MULTILINE",
        "STATE3 \"a\", 17, 1, 2, 3, 4",
        "STATE3 \"a\", 18, 1, 2, 3, 4, WS_GROUP",
        "AUTO3STATE \"a\", 19, 1, 2, 3, 4",
        "AUTO3STATE \"a\", 20, 1, 2, 3, 4, WS_GROUP",
        "RADIOBUTTON \"a\", 21, 1, 2, 3, 4",
        "RADIOBUTTON \"a\", 22, 1, 2, 3, 4, WS_GROUP",
        "AUTORADIOBUTTON \"a\", 23, 1, 2, 3, 4",
        "AUTORADIOBUTTON \"a\", 24, 1, 2, 3, 4, WS_GROUP | WS_TABSTOP",
        "AUTORADIOBUTTON \"a\", 25, 1, 2, 3, 4, NOT WS_TABSTOP",
        "GROUPBOX \"a\", 26, 1, 2, 3, 4",
        "GROUPBOX \"a\", 27, 1, 2, 3, 4, WS_TABSTOP",
        "EDITTEXT 28, 1, 2, 3, 4",
        "EDITTEXT 29, 1, 2, 3, 4, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE",
        "EDITTEXT 30, 1, 2, 3, 4, ES_MULTILINE | NOT WS_BORDER",
        "COMBOBOX 31, 1, 2, 3, 4",
        "COMBOBOX 32, 1, 2, 3, 4, CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP",
        "COMBOBOX 33, 1, 2, 3, 4, CBS_DROPDOWNLIST",
        "COMBOBOX 34, 1, 2, 3, 4, WS_VSCROLL",
        "LISTBOX 35, 1, 2, 3, 4",
        "LISTBOX 36, 1, 2, 3, 4, LBS_SORT | WS_VSCROLL",
        "LISTBOX 37, 1, 2, 3, 4, NOT LBS_NOTIFY",
        "SCROLLBAR 38, 1, 2, 3, 4",
        "SCROLLBAR 39, 1, 2, 3, 4, SBS_VERT",
        "ICON \"picture\", 40, 1, 2",
        "ICON \"picture\", 41, 1, 2, 3, 4, SS_CENTERIMAGE",
        "ICON 7, 42, 1, 2",
        "CONTROL \"a\", 43, \"Button\", BS_AUTOCHECKBOX | WS_TABSTOP, 1, 2, 3, 4",
        "CONTROL \"a\", 44, \"Static\", NOT WS_VISIBLE, 1, 2, 3, 4",
        "CONTROL \"a\", 45, \"msctls_progress32\", 1, 1, 2, 3, 4, WS_EX_CLIENTEDGE",
        "CONTROL \"a\", 46, 0x85, CBS_DROPDOWN, 1, 2, 3, 4",
    };
    std::string body;
    for (const char* s : statements) body += std::string("    ") + s + "\n";
    std::ofstream script(work_ / "statements.rc");
    script << "#include <windows.h>\n";
    script << "1 DIALOG 0, 0, 100, 80\nSTYLE WS_POPUP | WS_CAPTION\nCAPTION \"c\"\nBEGIN\n" << body << "END\n";
    script << "2 DIALOGEX 5, 6, 100, 80, 9\nEXSTYLE WS_EX_TOOLWINDOW\nFONT 9, \"Tahoma\", 700, 1\nBEGIN\n" << body
           << "END\n";
    script.close();
    expectSameDialogs(work_ / "statements.rc", work_);
}

}  // namespace
