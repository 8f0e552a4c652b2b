#include "archive/Add.h"

#include "archive/rules/ArchiveFiles.h"
#include "archive/rules/IssueImport.h"
#include "archive/Progre.h"
#include "archive/rules/TextSearchFormat.h"
#include "browser/IBrowser.h"
#include "browser/Navigation.h"
#include "platform/files/PathJoin.h"
#include "platform/toolkit/BusyInput.h"
#include "fulltext/TextIndex.h"
#include "platform/toolkit/ComCtrls.h"
#include "platform/files/SysUtils.h"

TForm2* Form2 = nullptr;

TForm2::TForm2() : TForm("TForm2", ":/forms/archive/Add.form")
{
    field("DriveComboBox1", DriveComboBox1);
    field("dl1", dl1);
    field("Label4", Label4);
    field("Label1", Label1);
    field("Label2", Label2);
    field("nm1", nm1);
    field("Label3", Label3);
    field("nm2", nm2);
    field("BitBtn3", BitBtn3);
    field("BitBtn1", BitBtn1);
    field("BitBtn2", BitBtn2);
    field("Image1", Image1);
    field("Label5", Label5);
    field("Memo1", Memo1);
    handler("BitBtn1Click", [this](TObject* s) { BitBtn1Click(s); });
    handler("BitBtn2Click", [this](TObject* s) { BitBtn2Click(s); });
    handler("BitBtn3Click", [this](TObject* s) { BitBtn3Click(s); });
    handler("FormClose", [this](TObject* s) { FormClose(s); });
}

// An error ends the handler where it happens: the progress window then stays open and "Закрыть" disabled
// until the user closes the progress window, while every block written before the error stays whole.
void TForm2::BitBtn1Click(TObject*)
{
    const BusyInput busy;
    ImportRequest request;
    request.last = StrToInt(nm2->Text());
    request.first = StrToInt(nm1->Text());
    Form5->showStarted();
    BitBtn2->setEnabled(false);
    try {
        request.listPage = joinPath(Form1->Edit1->Text(), kListPageFileName);
        request.root = dl1->Directory();
        importIssues(request, Memo1->Lines, [](int position) { Form5->ProgressBar1->setPosition(position); });
    } catch (...) {
        Form5->showStopped();
        throw;
    }
    indexNewArticles(request.listPage);
    Navigation.historyDepth = 0;
    Navigation.forwardAllowance = 0;
    Form5->Close();
    BitBtn2->setEnabled(true);
}

// The second stage on the same bar: the new issues' articles go into the full-text index. The index is a
// cache; what cannot be indexed now (another copy of the program writes it, the disk is full) the next
// full-text search completes, so the import itself has not failed.
void TForm2::indexNewArticles(const std::string& listPage)
{
    Form5->ProgressBar1->setPosition(0);
    try {
        updateTextIndex(listPage, joinPath(Form1->Edit1->Text(), kTextIndexFolderName), archiveListPageFormat(),
                        [](uint64_t done, uint64_t total) {
                            Form5->ProgressBar1->setPosition(
                                progressPosition(static_cast<int64_t>(done), static_cast<int64_t>(total), 100));
                        });
    } catch (const std::exception&) {
        // The import has succeeded all the same; the window goes back to its state after an import.
    }
}

void TForm2::BitBtn2Click(TObject*) { Close(); }

void TForm2::BitBtn3Click(TObject*) { nm2->setText(nm1->Text()); }

// Closing the window brings the main window back; a progress window left open by a failed import goes with it.
void TForm2::FormClose(TObject*)
{
    Form5->Close();
    Form1->Show();
}

void TForm2::Loaded()
{
    TForm::Loaded();
    Label2->setFocusControl(nm1);
    Label3->setFocusControl(nm2);
    dl1->setAccessibleName(QStringLiteral("Папки"));
    DriveComboBox1->setSpokenLabel(QStringLiteral("Диск"));
}
