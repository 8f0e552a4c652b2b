#pragma once
#include "controls/acURLLabel.h"
#include "platform/toolkit/ExtCtrls.h"
#include "platform/toolkit/Forms.h"

// The about window: name, version, credits and the two links, all from its definition.
class TForm6 : public TForm {
    Q_OBJECT
public:
    TForm6();

    TImage* Image2 = nullptr;
    TImage* Image1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TacURLLabel* acURLLabel1 = nullptr;
    TacURLLabel* acURLLabel2 = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label7 = nullptr;
};

extern TForm6* Form6;
