#pragma once
#include "platform/ComCtrls.h"
#include "platform/Forms.h"

// The progress window of an import.
class TForm5 : public TForm {
    Q_OBJECT
public:
    TForm5();

    TProgressBar* ProgressBar1 = nullptr;

    void FormClose(TObject* Sender);
};

extern TForm5* Form5;
