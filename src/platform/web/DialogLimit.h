#pragma once
#include <cstdint>
#include <deque>

// A page's script dialogs: a few in a short time are shown; the next ones, and every one after them until
// another page is shown, are not, so that a page cannot keep the reader answering dialogs.
class DialogLimit {
public:
    // Whether a dialog asked for at this time is shown; the times are milliseconds of one clock.
    bool allows(int64_t nowMs);
    // Another page is shown.
    void reset();

    static constexpr int kDialogs = 3;
    static constexpr int64_t kWithinMs = 10000;

private:
    std::deque<int64_t> shown_;
    bool suppressed_ = false;
};
