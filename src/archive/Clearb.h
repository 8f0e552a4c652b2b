#pragma once
#include "platform/Forms.h"

// The clear confirmation window.
class TForm3 : public TForm {
    Q_OBJECT
public:
    TForm3();
};

extern TForm3* Form3;
