/*
 * Turns the index's catch-up reports into a percentage on the shared form Form5, which opens at
 * the first report late enough and closes with this object.
 */
#include "search/IndexProgressWindow.h"

#include "archive/Progre.h"
#include "archive/rules/IssueImport.h"

namespace {

constexpr qint64 kMomentMs = 300;

}  // namespace

IndexProgressWindow::~IndexProgressWindow()
{
    if (shown_)
        Form5->Close();
}

IndexProgress IndexProgressWindow::sink()
{
    return [this](uint64_t done, uint64_t total) { show(done, total); };
}

void IndexProgressWindow::show(uint64_t done, uint64_t total)
{
    if (!shown_ && started_.elapsed() < kMomentMs)
        return;
    const int position = progressPosition(static_cast<int64_t>(done), static_cast<int64_t>(total), 100);
    if (!shown_) {
        shown_ = true;
        // Set before Show, so the form opens at the current share, not at one left from earlier.
        Form5->ProgressBar1->setPosition(position);
        Form5->Show();
    }
    Form5->ProgressBar1->setPosition(position);
}
