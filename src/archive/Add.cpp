#include "archive/Add.h"

#include "browser/IBrowser.h"

TForm2* Form2 = nullptr;

TForm2::TForm2() : TForm("TForm2", ":/forms/archive/Add.form")
{
    handler("FormClose", [this](TObject* s) { FormClose(s); });
}

// Closing the window brings the main window back.
void TForm2::FormClose(TObject*) { Form1->Show(); }
