#pragma once
#include "platform/Forms.h"

// The search window.
class TForm4 : public TForm {
    Q_OBJECT
public:
    TForm4();
};

extern TForm4* Form4;
