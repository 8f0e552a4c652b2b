#include "archive/Progre.h"

#include "archive/Add.h"

TForm5* Form5 = nullptr;

TForm5::TForm5() : TForm("TForm5", ":/forms/archive/Progre.form")
{
    field("ProgressBar1", ProgressBar1);
    handler("FormClose", [this](TObject* s) { FormClose(s); });
    setBelongsTo([] { return Form2; });
    setReadAsDialog(true);
    setClosesOnEscape(true);
}

void TForm5::Loaded()
{
    TForm::Loaded();
    ProgressBar1->setAccessibleName(QStringLiteral("Выполнено"));
}

void TForm5::showStarted()
{
    setStopped(false);
    ProgressBar1->setPosition(0);
    Show();
}

void TForm5::showStopped()
{
    setStopped(true);
    ProgressBar1->setFocus(Qt::OtherFocusReason);
}

void TForm5::setStopped(bool stopped)
{
    const QString told = stopped ? QStringLiteral("Обновление прервано ошибкой. Закройте окно клавишей Escape.")
                                 : QString();
    setAccessibleDescription(told);
    // A screen reader that took the window for active before it came back from the error box speaks only
    // what has the focus.
    ProgressBar1->setAccessibleDescription(told);
    ProgressBar1->setFocusPolicy(stopped ? Qt::TabFocus : Qt::NoFocus);
}

// However it closes, the add-issues window can be closed again, and the window is a plain progress window
// when it shows next.
void TForm5::FormClose(TObject*)
{
    setStopped(false);
    Form2->BitBtn2->setEnabled(true);
}
