#pragma once
#include "platform/Forms.h"

// The add-issues window.
class TForm2 : public TForm {
    Q_OBJECT
public:
    TForm2();

    void FormClose(TObject* Sender);
};

extern TForm2* Form2;
