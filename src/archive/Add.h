#pragma once
#include "controls/acEdit.h"
#include "platform/toolkit/ExtCtrls.h"
#include "platform/toolkit/FileCtrl.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/StdCtrls.h"

// The add-issues window: the archive root in the folder list, the range of issue numbers, and the import.
class TForm2 : public TForm {
    Q_OBJECT
public:
    TForm2();

    TDriveComboBox* DriveComboBox1 = nullptr;
    TDirectoryListBox* dl1 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TacNumberEdit* nm1 = nullptr;
    TLabel* Label3 = nullptr;
    TacNumberEdit* nm2 = nullptr;
    TBitBtn* BitBtn3 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;
    TImage* Image1 = nullptr;
    TLabel* Label5 = nullptr;
    TMemo* Memo1 = nullptr;

    void BitBtn1Click(TObject* Sender);
    void BitBtn2Click(TObject* Sender);
    void BitBtn3Click(TObject* Sender);
    void FormClose(TObject* Sender);

protected:
    // The labels name the edits they stand for, and the folder and drive lists get names, for a screen reader.
    void Loaded() override;

private:
    void indexNewArticles(const std::string& listPage);
};

extern TForm2* Form2;
