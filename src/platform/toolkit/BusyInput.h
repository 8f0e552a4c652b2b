#pragma once

// A handler that runs long (an import, a clear, a search) makes the program busy while it lives: the busy
// pointer shows, and the mouse and key input that the user gives meanwhile, which waits in the queue, is
// dropped when the handler ends instead of reaching buttons that are enabled again; so is the rest of a
// double click whose first click started the handler. Painting and the window manager's close still reach
// the windows. Scopes nest; the outermost one drops the input.
class BusyInput {
public:
    BusyInput();
    ~BusyInput();
    BusyInput(const BusyInput&) = delete;
    BusyInput& operator=(const BusyInput&) = delete;
};

// Starts watching the user's input, so that the rest of a double click is known; the application does it.
void watchUserInput();
