#pragma once
#include "platform/toolkit/ComCtrls.h"
#include "platform/toolkit/Forms.h"

// The progress window of an import.
class TForm5 : public TForm {
    Q_OBJECT
public:
    TForm5();

    TProgressBar* ProgressBar1 = nullptr;

    // Shows the window for a new run, the bar at its start.
    void showStarted();
    // An error left the window open: it tells a screen reader how to close it and holds the keyboard
    // focus, where Escape closes it.
    void showStopped();

    void FormClose(TObject* Sender);

protected:
    // The bar is named for a screen reader.
    void Loaded() override;

private:
    void setStopped(bool stopped);
};

extern TForm5* Form5;
