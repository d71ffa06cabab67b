// Scenario commands of the controls area:
//   menu WINDOW "File/Open File"          choose a menu item of the window's menu bar
//   answer-dialog "CAPTION" "BUTTON"      wait for a dialog with this caption and press a button
//   answer-file "PATH" | answer-file cancel
//                                         the next open or save file dialog takes this answer
#include <algorithm>
#include <deque>
#include <string>

#include "automation/automation.h"
#include "comdlg/file_choice.h"
#include "user/control_support.h"
#include "user/menu_model.h"

namespace plat::automation {
namespace {

// A menu or button text as a person reads it: without '&' markers and shortcut text.
std::string plainText(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        parts.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

// Chooses `path` in the menu bar of `hwnd` with the messages a person's choice brings.
StepResult chooseMenuItem(HWND hwnd, const std::string& path, std::string* error) {
    HMENU menu = GetMenu(hwnd);
    if (!menu) {
        *error = "the window has no menu";
        return StepResult::Failed;
    }
    SendMessageA(hwnd, WM_ENTERMENULOOP, FALSE, 0);
    SendMessageA(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    auto parts = splitPath(path);
    HMENU current = menu;
    UINT command = 0;
    std::string problem;
    for (size_t k = 0; k < parts.size() && problem.empty(); ++k) {
        user::Menu* m = user::menuFromHandle(current);
        int found = -1;
        for (size_t i = 0; m && i < m->items.size(); ++i)
            if (!m->items[i].separator() && plainText(m->items[i].text) == parts[k]) found = static_cast<int>(i);
        if (found < 0) {
            problem = "no menu item \"" + parts[k] + "\"";
            break;
        }
        const user::MenuItem item = m->items[found];
        if (item.grayed()) {
            problem = "menu item \"" + parts[k] + "\" is greyed";
        } else if (item.submenu) {
            SendMessageA(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(item.submenu), MAKELPARAM(found, FALSE));
            current = item.submenu;
            if (k + 1 == parts.size()) problem = "\"" + parts[k] + "\" opens a list, not a command";
        } else if (k + 1 != parts.size()) {
            problem = "\"" + parts[k] + "\" has no list";
        } else {
            command = item.id;
        }
    }
    SendMessageA(hwnd, WM_EXITMENULOOP, FALSE, 0);
    if (!problem.empty()) {
        *error = problem;
        return StepResult::Failed;
    }
    PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    return StepResult::Done;
}

bool buildMenu(const std::vector<std::string>& args, Step* step, std::string* error) {
    if (args.size() != 2) {
        *error = "menu WINDOW \"Popup/Item\"";
        return false;
    }
    std::string window = args[0], path = args[1];
    if (!checkWindowWord(window, error)) return false;
    step->run = [window, path](std::string* error) {
        std::string problem;
        HWND hwnd = resolveWindow(window, &problem);
        if (!hwnd) return StepResult::Again;
        if (!userCanReach(hwnd, error)) return StepResult::Failed;
        return chooseMenuItem(hwnd, path, error);
    };
    return true;
}

bool buildAnswerDialog(const std::vector<std::string>& args, Step* step, std::string* error) {
    if (args.size() != 2) {
        *error = "answer-dialog \"CAPTION\" \"BUTTON\"";
        return false;
    }
    std::string caption = args[0], button = args[1];
    step->run = [caption, button](std::string* error) {
        WindowQuery q;
        q.className = "#32770";
        q.text = caption;
        HWND dialog = findWindow(q);
        if (!dialog) return StepResult::Again;
        if (!userCanReach(dialog, error)) return StepResult::Failed;
        for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            if (plainText(user::controls::windowText(c)) != button || !IsWindowVisible(c)) continue;
            if (!IsWindowEnabled(c)) {
                *error = "button \"" + button + "\" is disabled";
                return StepResult::Failed;
            }
            RECT r;
            GetClientRect(c, &r);
            click(c, POINT{r.right / 2, r.bottom / 2});
            return StepResult::Done;
        }
        *error = "dialog \"" + caption + "\" has no button \"" + button + "\"";
        return StepResult::Failed;
    };
    return true;
}

std::deque<comdlg::PickerAnswer>& pendingAnswers() {
    static std::deque<comdlg::PickerAnswer> answers;
    return answers;
}

bool takeAnswer(comdlg::DialogKind, const OPENFILENAMEA&, comdlg::PickerAnswer* answer) {
    if (pendingAnswers().empty()) return false;
    *answer = pendingAnswers().front();
    pendingAnswers().pop_front();
    return true;
}

bool buildAnswerFile(const std::vector<std::string>& args, Step* step, std::string* error) {
    if (args.size() != 1) {
        *error = "answer-file \"PATH\" | answer-file cancel";
        return false;
    }
    comdlg::PickerAnswer answer;
    answer.cancel = args[0] == "cancel";
    if (!answer.cancel) answer.path = args[0];
    step->run = [answer](std::string*) {
        comdlg::setPickerAnswerSource(takeAnswer);
        pendingAnswers().push_back(answer);
        return StepResult::Done;
    };
    return true;
}

}  // namespace

void registerControlCommands() {
    static bool done = false;
    if (done) return;
    done = true;
    registerCommand("menu", buildMenu);
    registerCommand("answer-dialog", buildAnswerDialog);
    registerCommand("answer-file", buildAnswerFile);
}

}  // namespace plat::automation
