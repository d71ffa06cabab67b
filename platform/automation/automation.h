// Automation: driving the running program from inside, the way a person would,
// for the tests and for checking the real program. Everything here runs on the
// program's one thread; input goes through the same routing as real input.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "user/input.h"
#include "windows.h"

namespace plat::automation {

// ---- finding windows
struct WindowQuery {
    std::string className;  // exact, without regard to case; empty: any
    std::string text;       // exact window text; empty: any
    bool textContains = false;  // `text` may be part of the window text
    int id = -1;            // child identifier; -1: any
    HWND within = nullptr;  // search below this window only; null: every window
    bool visibleOnly = true;
};
// The first match in z-order, top-level windows first, depth first; null when none.
HWND findWindow(const WindowQuery& query);
std::vector<HWND> findWindows(const WindowQuery& query);
// What the program would see of a window, as text.
std::string windowText(HWND hwnd);
std::string windowClass(HWND hwnd);

// ---- input, at positions in a window's client area
// A person can act on a window only while it and every window it lies in are
// enabled: a disabled window gets no mouse or keyboard input, and its menu
// cannot be opened. False, saying which window is disabled, otherwise.
bool userCanReach(HWND hwnd, std::string* why);
// The window keyboard input goes to: the focus window, else the active one.
HWND keyboardTarget();
enum Modifier : unsigned { kShift = 1, kControl = 2, kAlt = 4 };
using user::MouseButton;
void moveMouse(HWND hwnd, POINT client);
void press(HWND hwnd, POINT client, MouseButton button = MouseButton::Left, unsigned modifiers = 0);
void release(HWND hwnd, POINT client, MouseButton button = MouseButton::Left, unsigned modifiers = 0);
void click(HWND hwnd, POINT client, MouseButton button = MouseButton::Left, unsigned modifiers = 0);
void doubleClick(HWND hwnd, POINT client, MouseButton button = MouseButton::Left, unsigned modifiers = 0);
// Press at `from`, `steps` moves to `to`, release there; each move is delivered
// before the next, so the program sees every step.
void drag(HWND hwnd, POINT from, POINT to, MouseButton button = MouseButton::Left, int steps = 8,
          unsigned modifiers = 0);
// Wheel notches over a client position; positive turns away from the user.
void scroll(HWND hwnd, POINT client, int notches);
// A key as a virtual key with modifiers held around it (to the focus window).
void pressKey(UINT virtualKey, unsigned modifiers = 0);
// Characters as the key strokes that make them (letters, digits, punctuation, Enter, Tab).
void typeText(const std::string& text);
// Takes and dispatches messages until none is left; false if the queue never ran dry.
bool pumpUntilIdle(int maxMessages = 100000);

// ---- message boxes (MessageBoxA)
HWND topMessageBox();
std::string messageBoxText(HWND box);
std::string messageBoxCaption(HWND box);
// Clicks the button with this text ("OK", "Cancel", "Yes" ...); false if none.
bool answerMessageBox(HWND box, const std::string& buttonText);

// ---- looking at the result
// Writes a window's pixels (whole window, or client area only) as a PNG file.
bool savePng(HWND hwnd, const std::string& path, bool clientOnly = false, std::string* error = nullptr);
// The window tree, one window a line, indented by depth: handle, class, text,
// window rectangle (screen), client size, style, visible/enabled/checked, id.
std::string windowTree(HWND root = nullptr);
// Adds words to a window's tree line (for states other areas know, such as checked toolbar buttons).
void addTreeAnnotator(std::function<std::string(HWND)> annotate);

// ---- between test cases run in one process
// Destroys every window, unregisters every class but the built-in controls, and
// forgets queued messages, timers, capture, focus and activation.
void resetSession();

// ---- scripts run at idle points of the program's message loop
enum class StepResult { Done, Again, Failed };
struct Step {
    std::string description;
    std::function<StepResult(std::string* error)> run;
    int timeoutMs = 10000;  // how long Again may go on
};
// Starts a script: each step runs at an idle point (GetMessageA or PeekMessageA
// finding the queue empty, nested loops included) until it is Done; a step that
// fails or outlasts its time ends the script with a failure.
void runScript(std::vector<Step> steps);
bool scriptRunning();
bool scriptFinished();   // every step Done
std::string scriptFailure();  // empty while nothing failed
// Writes each step's time to `path` (empty: stop), one line a step: milliseconds since the
// script started at which the step was first tried and at which the program, having handled
// all it started, had shown the frame it draws when idle; then the step's description. The
// next step waits for that frame. False when the file cannot be written.
// The frames come from noteFrameShown (frame_clock.h).
bool recordStepTimes(const std::string& path);

// Called when a script fails; by default prints the failure and ends the process with code 3.
void setFailureHandler(std::function<void(const std::string&)> handler);

// ---- scenario files (see docs/scenarios.md)
// Reads a scenario and turns it into a script; false with a message on a bad file.
bool loadScenario(const std::string& path, std::vector<Step>* steps, std::string* error);
// Plays the scenario named by MURRELIN_SCENARIO, if any; called before WinMain.
void startFromEnvironment();

// Other areas add scenario commands ("menu", "answer-dialog", "answer-file" ...).
// The handler gets the words after the command (quotes removed, windows bound with
// as= resolved through `resolveWindow`) and returns a step.
using CommandFactory = std::function<bool(const std::vector<std::string>& args, Step* step, std::string* error)>;
void registerCommand(const std::string& name, CommandFactory factory);
// The window a scenario word names: a name bound by as=, or a [class=... text=... id=... in=...] selector.
HWND resolveWindow(const std::string& word, std::string* error);
// Whether a word can name a window at all (a name, or a selector whose parts and numbers are
// sound), without looking for one: commands check their windows' words when the file is read.
bool checkWindowWord(const std::string& word, std::string* error);

}  // namespace plat::automation
