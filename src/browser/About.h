#pragma once
#include "platform/Forms.h"

// The about window.
class TForm6 : public TForm {
    Q_OBJECT
public:
    TForm6();
};

extern TForm6* Form6;
