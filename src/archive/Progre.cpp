#include "archive/Progre.h"

#include "archive/Add.h"

TForm5* Form5 = nullptr;

TForm5::TForm5() : TForm("TForm5", ":/forms/archive/Progre.form")
{
    field("ProgressBar1", ProgressBar1);
    handler("FormClose", [this](TObject* s) { FormClose(s); });
    setBelongsTo([] { return Form2; });
}

// However it closes, the add-issues window can be closed again.
void TForm5::FormClose(TObject*) { Form2->BitBtn2->setEnabled(true); }
