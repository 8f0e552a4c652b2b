#include "search/Finder.h"

#include "archive/rules/ArchiveFiles.h"
#include "archive/rules/TextSearchFormat.h"
#include "browser/IBrowser.h"
#include "browser/Navigation.h"
#include "platform/files/PathJoin.h"
#include "platform/toolkit/BusyInput.h"
#include "fulltext/QueryMarks.h"
#include "fulltext/TextSearchPage.h"
#include "platform/files/Cp1251.h"
#include "search/IndexProgressWindow.h"
#include "search/rules/SearchFilter.h"

TForm4* Form4 = nullptr;

TForm4::TForm4() : TForm("TForm4", ":/forms/search/Finder.form")
{
    field("Label1", Label1);
    field("Edit1", Edit1);
    field("BitBtn1", BitBtn1);
    field("BitBtn2", BitBtn2);
    field("Memo1", Memo1);
    field("BitBtn3", BitBtn3);
    handler("BitBtn1Click", [this](TObject* s) { BitBtn1Click(s); });
    handler("BitBtn2Click", [this](TObject* s) { BitBtn2Click(s); });
    setKeyButtons("BitBtn1", "BitBtn2");
    setBelongsTo([] { return Form1; });
    setReadAsDialog(true);
    handler("BitBtn3Click", [this](TObject* s) { BitBtn3Click(s); });
}

// The page is streamed to its file rather than staged whole, so a large list page costs little memory.
// Any failure ends the handler before the view is asked: counters, buttons and this window stay as they were.
void TForm4::BitBtn1Click(TObject*)
{
    const BusyInput busy;
    const std::string folder = Form1->Edit1->Text();
    const std::string searchPage = joinPath(folder, kSearchPageFileName);
    // A character the code page cannot hold would be matched as "?": such a query, like an empty one,
    // matches no line.
    const std::string query = isAnsiRepresentable(Edit1->text()) ? Edit1->Text() : std::string();
    writeSearchPage(joinPath(folder, kListPageFileName), searchPage, query);
    showFoundPage(searchPage);
}

// The index first takes the articles the list page has and it lacks; a query the parser refuses gives a
// page that says so. Failures end the handler before the view is asked, as in the search.
void TForm4::BitBtn3Click(TObject*)
{
    const std::string folder = Form1->Edit1->Text();
    const std::string resultPage = joinPath(folder, kTextSearchPageFileName);
    const std::string query = Edit1->text().toUtf8().toStdString();
    const ListPageFormat format = archiveListPageFormat();
    TextSearch search;
    {
        IndexProgressWindow progress;
        search = searchArticles(joinPath(folder, kListPageFileName), joinPath(folder, kTextIndexFolderName), format,
                                query, progress.sink());
    }
    writeTextSearchPage(resultPage, format, query, search);
    // The page's links stay the list page's own: the query's words reach the articles through the view.
    Form1->WebBrowser1->MarkLinkedPages(resultPage, queryMarks(query));
    showFoundPage(resultPage);
}

void TForm4::showFoundPage(const std::string& page)
{
    Form1->WebBrowser1->Navigate(page);
    Navigation.forwardAllowance = 0;
    Navigation.historyDepth = wrappingAdd(Navigation.historyDepth, -1);
    applyBackRule(*Form1->BitBtn1);
    applyForwardRule(*Form1->BitBtn2);
    Close();
}

void TForm4::BitBtn2Click(TObject*) { Close(); }

void TForm4::Loaded()
{
    TForm::Loaded();
    Label1->setFocusControl(Edit1);
}
