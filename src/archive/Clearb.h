#pragma once
#include "platform/toolkit/ExtCtrls.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/StdCtrls.h"

// The clear confirmation window: "Да" empties the list page and returns the main window to it.
class TForm3 : public TForm {
    Q_OBJECT
public:
    TForm3();

    TLabel* Label1 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;
    TMemo* Memo1 = nullptr;

    void BitBtn1Click(TObject* Sender);
    void BitBtn2Click(TObject* Sender);

protected:
    // The question is the window's description, which a screen reader speaks when the window opens.
    void Loaded() override;
};

extern TForm3* Form3;
