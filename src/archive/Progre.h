#pragma once
#include "platform/Forms.h"

// The progress window of an import.
class TForm5 : public TForm {
    Q_OBJECT
public:
    TForm5();
};

extern TForm5* Form5;
