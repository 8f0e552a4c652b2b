/*
 * Remembers when dialogs were shown, forgets times ten seconds old, and latches shut at a fourth
 * until reset().
 */
#include "platform/web/DialogLimit.h"

bool DialogLimit::allows(int64_t nowMs)
{
    while (!shown_.empty() && nowMs - shown_.front() >= kWithinMs)
        shown_.pop_front();
    if (static_cast<int>(shown_.size()) >= kDialogs)
        suppressed_ = true;
    if (suppressed_)
        return false;
    shown_.push_back(nowMs);
    return true;
}

void DialogLimit::reset()
{
    shown_.clear();
    suppressed_ = false;
}
