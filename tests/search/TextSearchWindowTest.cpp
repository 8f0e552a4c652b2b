// The search window's "В текстах": its place among the controls, and the full-text search it runs.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "archive/Add.h"
#include "archive/Clearb.h"
#include "browser/IBrowser.h"
#include "browser/Navigation.h"
#include "common/BrowserFixture.h"
#include "common/PageLines.h"
#include "platform/files/Cp1251.h"
#include "search/Finder.h"

namespace {

// The pages and captions under test hold Cp1251 bytes, so expected texts typed in UTF-8 have to
// pass through here before they are compared.
std::string ansi(const char* utf8) { return toAnsi(QString::fromUtf8(utf8)); }

class TextSearchWindowTest : public BrowserFixture {
protected:
    // The list page and the issue folder are on disk before startAndLoad runs, so the program
    // starts with them in place.
    TextSearchWindowTest()
    {
        writeConfiguration();
        writeFile(listPage(), kHtml + "\r\n" + kBody + "\r\n");
        const std::string issue = folder.file("pelora9");
        QDir().mkpath(QString::fromStdString(issue + "/frame"));
        QDir().mkpath(QString::fromStdString(issue + "/pub"));
        // The title expected on the result page, "Письмо из Самары", stands only in this link. The
        // article itself has just the word "письма", which is what the query has to meet.
        writeFile(issue + "/frame/left.htm",
                  ansi("<html>\r\n<a href=\"../pub/let.htm\" target=\"main\">Письмо из Самары</a><br>\r\n</html>\r\n"));
        writeFile(issue + "/pub/let.htm",
                  ansi("<html><body><p>Читатель благодарит редакцию за письма.</p></body></html>"));
        startAndLoad();
    }

    std::string listPage() const { return folder.file("plrlst.htm"); }
    std::string resultPage() const { return folder.file("textsearch.htm"); }

    // Goes through the import form's own controls. The 9 in both fields matches the pelora9 folder
    // written by the constructor.
    void importIssue9()
    {
        Form1->N2->Click();
        Form2->dl1->setDirectory(folder.path());
        Form2->nm1->setText("9");
        Form2->nm2->setText("9");
        Form2->BitBtn1->click();
        Form2->BitBtn2->click();
    }

    // The tests read the result page or the errors straight after this returns, so the search has
    // to finish within the click.
    void searchTexts(const char* queryUtf8)
    {
        Form1->N7->Click();
        Form4->Edit1->setText(ansi(queryUtf8));
        QTest::mouseClick(Form4->BitBtn3, Qt::LeftButton);
    }
};

TEST_F(TextSearchWindowTest, TheButtonStandsLeftOfFindAndComesLastOnTheKeyboard)
{
    EXPECT_EQ(Form4->BitBtn3->Caption(), ansi("В текстах"));
    // The button ends at 72 + 75 = 147 across and 48 + 17 = 65 down, inside the client area of 332
    // by 70.
    EXPECT_EQ(QRect(Form4->BitBtn3->Left(), Form4->BitBtn3->Top(), Form4->BitBtn3->Width(), Form4->BitBtn3->Height()),
              QRect(72, 48, 75, 17));
    EXPECT_EQ(Form4->BitBtn3->font(), Form4->BitBtn1->font());
    EXPECT_EQ(Form4->ClientWidth(), 332);
    EXPECT_EQ(Form4->ClientHeight(), 70);
    EXPECT_EQ(Form4->BitBtn1->TabOrder(), 1);
    EXPECT_EQ(Form4->Memo1->TabOrder(), 2);
    EXPECT_EQ(Form4->BitBtn2->TabOrder(), 3);
    // The last tab order goes to the button although it stands to the left. Memo1 holds order 2,
    // yet the focus chain below steps from BitBtn1 straight to BitBtn2.
    EXPECT_EQ(Form4->BitBtn3->TabOrder(), 4);
    EXPECT_EQ(Form4->BitBtn1->nextInFocusChain(), Form4->BitBtn2);
    EXPECT_EQ(Form4->BitBtn2->nextInFocusChain(), Form4->BitBtn3);
}

TEST_F(TextSearchWindowTest, ImportedArticlesAreFoundInAnyLetterCaseAndShownAsAfterFind)
{
    importIssue9();
    // Both counters start above zero, so the zero in forwardAllowance below can only come from the
    // search.
    setCounters(3, 2);
    // The query differs from the article's "письма" in both case and ending, and the page still
    // shows that word in bold.
    searchTexts("ПИСЬМО");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(view().requests.back(), "open " + resultPage());
    EXPECT_EQ(Navigation.historyDepth, 2);
    EXPECT_EQ(Navigation.forwardAllowance, 0);
    EXPECT_TRUE(Form1->BitBtn1->isEnabled());
    EXPECT_FALSE(Form1->BitBtn2->isEnabled());
    EXPECT_FALSE(Form4->isVisible());
    const std::string page = readFile(resultPage());
    EXPECT_NE(page.find(ansi("найдено статей: 1")), std::string::npos);
    EXPECT_NE(page.find("<a href=\"" + folder.path() + "/pelora9/pub/let.htm\">" + ansi("Письмо из Самары</a>")),
              std::string::npos);
    EXPECT_NE(page.find(ansi("<b>письма</b>")), std::string::npos);
    EXPECT_EQ(readFile(listPage()).find("textsearch"), std::string::npos);
}

// The view is told the last query's words, which the pages the result page links to get marked.
TEST_F(TextSearchWindowTest, TheLastQuerysWordsAreMarkedInThePagesTheResultPageLinksTo)
{
    importIssue9();
    // Ranges are byte offsets, end excluded, in UTF-8 with two bytes a letter. "Письма" is 0 to 12
    // and "стол" is 35 to 43. "письменный" stays unmarked for "письмо", though it begins with the
    // same letters.
    const std::string text = "Письма: письменный стол";
    using Ranges = std::vector<std::pair<size_t, size_t>>;
    searchTexts("письмо");
    EXPECT_EQ(view().markedLinksOf, resultPage());
    ASSERT_TRUE(view().marker());
    EXPECT_EQ(view().marker()(text), (Ranges{{0, std::string("Письма").size()}}));
    searchTexts("стол");
    EXPECT_EQ(view().marker()(text), (Ranges{{text.size() - std::string("стол").size(), text.size()}}));
}

TEST_F(TextSearchWindowTest, AfterAClearNothingIsFound)
{
    importIssue9();
    searchTexts("письмо");
    // Without a hit before the clear, the zero after it would prove nothing.
    ASSERT_NE(readFile(resultPage()).find(ansi("найдено статей: 1")), std::string::npos);
    Form3->BitBtn1->click();
    searchTexts("письмо");
    EXPECT_NE(readFile(resultPage()).find(ansi("найдено статей: 0")), std::string::npos);
    EXPECT_TRUE(errors.empty());
}

TEST_F(TextSearchWindowTest, AMissingListPageIsReportedAndNothingIsShown)
{
    // Removed only after the constructor has loaded the page, so it is the search that meets the
    // missing file.
    QFile::remove(QString::fromStdString(listPage()));
    const MainWindowState before = mainWindowState();
    searchTexts("письмо");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "File not found.");
    EXPECT_EQ(mainWindowState(), before);
    // After a successful search the window is hidden; after this failure it stays open.
    EXPECT_TRUE(Form4->isVisible());
}

}  // namespace
