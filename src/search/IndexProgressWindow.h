#pragma once
#include <QElapsedTimer>

#include "fulltext/TextIndex.h"

// The progress window for the index's catch-up before a full-text search: shown only once the catch-up
// has taken longer than a moment, so that a search of an index in step never flashes it; closed when this
// goes, however the search ends.
class IndexProgressWindow {
public:
    IndexProgressWindow() { started_.start(); }
    ~IndexProgressWindow();
    IndexProgressWindow(const IndexProgressWindow&) = delete;
    IndexProgressWindow& operator=(const IndexProgressWindow&) = delete;

    IndexProgress sink();

private:
    void show(uint64_t done, uint64_t total);

    QElapsedTimer started_;
    bool shown_ = false;
};
