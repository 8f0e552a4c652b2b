// The list page is given to the view in blocks that are laid out only in view: found in and printed as the
// file is, and End reaches its last line.
#include <gtest/gtest.h>

#include <QTest>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "archive/rules/ListPage.h"
#include "browser/IBrowser.h"
#include "common/PageLines.h"
#include "common/RealViewFixture.h"
#include "common/Wait.h"

namespace {

// A list page of 60 issues of 40 articles, as the import writes it; the header as given.
std::string listPage(const std::string& header)
{
    std::string page = header;
    for (int number = 1; number <= 60; ++number) {
        page += issueHeading(number) + "\r\n";
        for (int article = 0; article < 40; ++article)
            page += "<a href=\"pelora" + std::to_string(number) + "/pub/a" + std::to_string(article) +
                    ".htm\" target=\"main\"><font size=+0>\xD1\xF2\xE0\xF2\xFC\xFF " + std::to_string(article) +
                    " \xE2\xFB\xEF\xF3\xF1\xEA\xE0 " + std::to_string(number) + "</font></a> <br>\r\n";
        page += kBr + "\r\n" + kBr + "\r\n";
    }
    return page;
}

class RealViewListPageBlocks : public RealView {
protected:
    void show(const std::string& header)
    {
        writeFile(folder.file("plrlst.htm"), listPage(header));
        Form1->Show();
        waitForPage();
    }
    int blocks() { return evaluate("document.querySelectorAll('.pelora-block').length").toInt(); }
    int matches(const QString& text)
    {
        int found = -1;
        engineView()->page()->findText(
            text, {}, [&](const QWebEngineFindTextResult& result) { found = result.numberOfMatches(); });
        EXPECT_TRUE(waitFor([&] { return found >= 0; }));
        return found;
    }
    int printedPages()
    {
        QByteArray pdf;
        bool printed = false;
        engineView()->page()->printToPdf([&](const QByteArray& bytes) {
            pdf = bytes;
            printed = true;
        });
        EXPECT_TRUE(waitFor([&] { return printed; }));
        return static_cast<int>(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page>>") +
                                pdf.count("/Type /Page /"));
    }

    // The same page whose header says nothing of the format, given as it is.
    const std::string otherHeader = kHtml + "\r\n" + kBody + " \r\n";
};

TEST_F(RealViewListPageBlocks, EndReachesTheLastLine)
{
    show(kPageHeader);
    ASSERT_GT(blocks(), 1);
    waitForPageDrawn();
    QTest::keyClick(pageWidget(), Qt::Key_End);
    const QString lastLineShown = "var links = document.links, last = links[links.length - 1].getBoundingClientRect();"
                                  "last.top >= 0 && last.bottom <= innerHeight";
    ASSERT_TRUE(waitFor([&] { return evaluate(lastLineShown).toBool(); }));
    // Shown still once every block in view has been laid out.
    waitForPageDrawn();
    waitForPageDrawn();
    EXPECT_TRUE(evaluate(lastLineShown).toBool());
    EXPECT_TRUE(errors.empty());
}

TEST_F(RealViewListPageBlocks, FindsAndPrintsAsThePageGivenWhole)
{
    show(otherHeader);
    ASSERT_EQ(blocks(), 0);
    const int wholeMatches = matches(QStringLiteral("выпуска 5"));
    const int wholePages = printedPages();

    writeFile(folder.file("plrbrows.ini"), folder.file("plrlst.htm") + "\r\n" + folder.path() + "\r\n");
    writeFile(folder.file("plrlst.htm"), listPage(kPageHeader));
    QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
    waitForPage();
    ASSERT_GT(blocks(), 1);
    EXPECT_EQ(matches(QStringLiteral("выпуска 5")), wholeMatches);
    EXPECT_GT(wholeMatches, 40);
    EXPECT_EQ(printedPages(), wholePages);
    EXPECT_GT(wholePages, 10);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
