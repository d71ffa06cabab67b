// The one place that decides whether what reaches the program runs now or waits
// for the operation under way (a load, a question, a box, a dialog, a device
// change). The boxes and the mesh dialogs have no owner, so the frame, the view
// and the image pane stay live while one is up: a command, a close, a size
// change or an edit of the pane carried out inside the operation would free or
// replace what the operation still reads and writes. Such a message waits, and
// is posted again, in the order the messages came, once the outermost operation
// has ended: it then reaches the loop that ran that operation's message, never
// the modal loop of the operation itself. Input held while a box or dialog
// is up brings that window back to the front: the boxes have no owner, so a
// click on the frame raises the frame over them.
#pragma once
#include <windows.h>

#include <vector>

class InputGate {
public:
    // What a message is to the gate.
    enum class Input {
        Free,     // painting, the trackball, the framework's bookkeeping: never waits
        Command,  // a command of any window, a size change: waits for every operation
        Close,    // the close button, Exit, a close message: waits as a command does
        PaneEdit  // the pane's mouse, keys, scrolling and toolbar: waits for work under way
    };
    enum class Kind {
        Work,    // something is being read, written or rebuilt: everything that can change it waits
        Choice,  // the program only waits for a person to choose a file: the pane stays editable
        Load,    // work that reads a mesh or an image: its boxes give way to a close that waits
    };

    // Marks an operation under way for as long as it lives.
    class Operation {
    public:
        explicit Operation(InputGate& gate, Kind kind = Kind::Work) : gate(gate) { gate.begin(kind); }
        ~Operation() { gate.end(); }
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

    private:
        InputGate& gate;
    };

    // A message the program itself sends, or has the platform send, as part of
    // the operation under way: it goes through, once, while this lives.
    class OwnMessage {
    public:
        OwnMessage(InputGate& gate, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
        ~OwnMessage() { gate.own.pop_back(); }
        OwnMessage(const OwnMessage&) = delete;
        OwnMessage& operator=(const OwnMessage&) = delete;

    private:
        InputGate& gate;
    };

    // A message the gate let through and watches is handled as an operation of
    // its own, so that what arrives while its boxes are up waits in turn. What
    // the gate does not watch (painting, the layout's sizes, the platform's own
    // bookkeeping) is no operation: the messages the platform sends from inside
    // it belong to the same moment and run at once.
    class Handling {
    public:
        Handling(InputGate& gate, Input input) : gate(input == Input::Free ? nullptr : &gate) {
            if (this->gate) this->gate->begin(Kind::Work);
        }
        ~Handling() {
            if (gate) gate->end();
        }
        Handling(const Handling&) = delete;
        Handling& operator=(const Handling&) = delete;

    private:
        InputGate* gate;
    };

    // A window procedure asks this first. True: the message waits (the gate keeps
    // it, to be posted again) or, once the program is closing, is dropped; false:
    // it is handled now, inside a Handling.
    bool hold(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Input input);
    // Sends the message as the program's own.
    LRESULT send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The program is closing: what waits, what was already posted again and what
    // still comes is dropped; only the program's own messages go through.
    void close();
    // True when a box shown now is taken as answered, unseen: the person chose to
    // close during a load, which then ends without its further boxes so that the
    // close comes next.
    bool boxesGiveWay() const;
    bool closing() const { return closed; }

    // The messages waiting, in the order they came.
    const std::vector<MSG>& waiting() const { return held; }

private:
    struct Expected {
        MSG message;
        bool delivered;
    };

    void begin(Kind kind) { sections.push_back(kind); }
    void end();
    bool passesNow(Input input) const;
    bool isOwn(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    std::vector<Kind> sections;
    std::vector<MSG> held;
    std::vector<Expected> own;
    bool closeWaits = false;  // a close is among the held messages
    bool closed = false;
};
