#pragma once
#include "platform/toolkit/ExtCtrls.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/StdCtrls.h"

// The search window: filters the list page into the search page and shows it in the main window, or finds
// the query in the articles' texts and shows the full-text result page.
class TForm4 : public TForm {
    Q_OBJECT
public:
    TForm4();

    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;
    TMemo* Memo1 = nullptr;
    TBitBtn* BitBtn3 = nullptr;

    void BitBtn1Click(TObject* Sender);
    void BitBtn2Click(TObject* Sender);
    void BitBtn3Click(TObject* Sender);

protected:
    // The instruction names the search field for a screen reader.
    void Loaded() override;

private:
    void showFoundPage(const std::string& page);
};

extern TForm4* Form4;
