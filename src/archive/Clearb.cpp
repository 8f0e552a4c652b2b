#include "archive/Clearb.h"

#include "archive/rules/ArchiveFiles.h"
#include "archive/rules/ClearList.h"
#include "browser/IBrowser.h"
#include "fulltext/TextIndex.h"
#include "platform/files/FileReplacer.h"
#include "platform/files/PathJoin.h"
#include "platform/toolkit/BusyInput.h"

TForm3* Form3 = nullptr;

TForm3::TForm3() : TForm("TForm3", ":/forms/archive/Clearb.form")
{
    field("Label1", Label1);
    field("BitBtn1", BitBtn1);
    field("BitBtn2", BitBtn2);
    field("Memo1", Memo1);
    handler("BitBtn1Click", [this](TObject* s) { BitBtn1Click(s); });
    handler("BitBtn2Click", [this](TObject* s) { BitBtn2Click(s); });
    setKeyButtons("", "BitBtn2");
    setBelongsTo([] { return Form1; });
    setReadAsDialog(true);
}

void TForm3::Loaded()
{
    TForm::Loaded();
    setAccessibleDescription(Label1->shownCaption());
}

// A failure to write the page or to return to it leaves the window open, so the user can still answer "Нет".
void TForm3::BitBtn1Click(TObject*)
{
    const BusyInput busy;
    stageEmptyListPage(Memo1->Lines);
    // Under the list page's lock, so that an import's block never goes into the replaced page.
    replaceAppendedFile(joinPath(Form1->Edit1->Text(), kListPageFileName), Memo1->Lines.lines());
    // When the index cannot be had now, the next full-text search sees the page changed and empties it then.
    emptyTextIndex(joinPath(Form1->Edit1->Text(), kTextIndexFolderName));
    Form1->BitBtn3->Click();
    Close();
}

void TForm3::BitBtn2Click(TObject*) { Close(); }
