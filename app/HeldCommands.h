// Commands and closes that reach the program while one of its own operations
// is under way wait until it has finished. The error boxes have no owner, so
// the frame stays live while a load shows one; a command or a close carried
// out inside the load would free or replace what the load still reads and
// writes. A waiting message is posted again, in the order the messages came,
// once no operation is under way.
#pragma once
#include <windows.h>

#include <vector>

class HeldCommands {
public:
    // Marks an operation under way for as long as it lives.
    class Operation {
    public:
        explicit Operation(HeldCommands& held) : held(held) { ++held.depth; }
        ~Operation() { held.finish(); }
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

    private:
        HeldCommands& held;
    };

    bool busy() const { return depth > 0; }
    // True when the message is a command or a close that arrived while an
    // operation is under way: it is kept, to be posted again afterwards.
    bool hold(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void finish();

    int depth = 0;
    std::vector<MSG> waiting;
};
