// An article opened from the full-text result page, in the real HTML view: the query's words marked in
// it, F3 and Shift+F3 stepping through them, and a new navigation taking them away.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "archive/Add.h"
#include "browser/IBrowser.h"
#include "common/RealViewFixture.h"
#include "common/Screenshot.h"
#include "common/Wait.h"
#include "platform/files/Cp1251.h"
#include "platform/web/FindBar.h"
#include "search/Finder.h"

namespace {

std::string ansi(const char* utf8) { return toAnsi(QString::fromUtf8(utf8)); }

// Issue 9 of two articles: the letter, with a note in a frame and a link to the answer, and the answer.
class RealViewArticleMarks : public RealView {
protected:
    void SetUp() override
    {
        RealView::SetUp();
        const std::string issue = folder.file("pelora9");
        QDir().mkpath(QString::fromStdString(issue + "/frame"));
        QDir().mkpath(QString::fromStdString(issue + "/pub"));
        writeFile(issue + "/frame/left.htm",
                  ansi("<html>\r\n<a href=\"../pub/let.htm\" target=\"main\">Письма</a><br>\r\n"
                       "<a href=\"../pub/ans.htm\" target=\"main\">Ответ</a><br>\r\n</html>\r\n"));
        writeFile(
            issue + "/pub/let.htm",
            ansi(
                "<html><body><p><a id=\"down\" href=\"#answer\">Вниз</a> Пришли письма.</p><iframe src=\"note.htm\"></iframe><p>Письменный стол завален <i>письмами</i>.</p>"
                "<p><font size=\"+2\">П</font>исьмом не ответить.</p>"
                "<p style=\"margin-top:3000px\"><a id=\"answer\" href=\"ans.htm\" "
                "style=\"display:block;height:40px\">Ответ на письмо</a></p></body></html>"));
        writeFile(issue + "/pub/note.htm", ansi("<html><body>Приписка к письмам</body></html>"));
        writeFile(issue + "/pub/ans.htm", ansi("<html><body><p>Ответ на ваше письмо.</p></body></html>"));
        Form1->Show();
        waitForPage();
        Form1->N2->Click();
        Form2->dl1->setDirectory(folder.path());
        Form2->nm1->setText("9");
        Form2->nm2->setText("9");
        Form2->BitBtn1->click();
        Form2->BitBtn2->click();
    }

    void searchTexts(const char* queryUtf8)
    {
        Form1->N7->Click();
        Form4->Edit1->setText(ansi(queryUtf8));
        const size_t pages = count("download-complete");
        QTest::mouseClick(Form4->BitBtn3, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return count("download-complete") > pages; }));
        ASSERT_TRUE(waitFor([&] { return shownUrl() == fileAddress(folder.file("textsearch.htm")); }));
        // The search window has gone: the reader's window is the one the keys go to.
        makeActive(Form1);
    }

    // Where the element that selector picks lies in the view.
    QPoint elementCentre(const QString& selector)
    {
        const QVariantList box = evaluate("var r = document.querySelector('" + selector +
                                          "').getBoundingClientRect();"
                                          "[r.left + r.width / 2, r.top + r.height / 2]")
                                     .toList();
        EXPECT_EQ(box.size(), 2) << selector.toStdString();
        return box.size() == 2 ? QPoint(box[0].toInt(), box[1].toInt()) : QPoint();
    }

    // Clicks the link that selector picks, as the reader does, and waits for the page it opens.
    void follow(const QString& selector)
    {
        evaluate("document.querySelector('" + selector + "').scrollIntoView()");
        const QPoint centre = elementCentre(selector);
        const size_t pages = count("download-complete");
        clickAt(centre);
        ASSERT_TRUE(waitFor([&] { return count("download-complete") > pages; }));
        ASSERT_TRUE(evaluate("document.readyState").isValid());
    }

    // The marked parts of words in the page shown and in its frame, and the word that F3 shows.
    QStringList markedWords() { return evaluate(kMarks + ".map(m => m.textContent)").toStringList(); }
    QString currentWord()
    {
        return evaluate(kMarks + ".filter(m => m.style.backgroundColor !== '').map(m => m.textContent).join('')")
            .toString();
    }
    const QString kMarks = "[...document.querySelectorAll('mark'), "
                           "...(frames.length ? frames[0].document.querySelectorAll('mark') : [])]";

    // Whether the script that marks has been at the page shown: its world is asked after it.
    bool markingScriptCame()
    {
        QVariant answer;
        engineView()->page()->runJavaScript("typeof peloraMarks", QWebEngineScript::ApplicationWorld,
                                            [&](const QVariant& value) { answer = value; });
        EXPECT_TRUE(waitFor([&] { return answer.isValid(); }));
        return answer.toString() == "object";
    }

    FindBar* bar() { return Form1->WebBrowser1->findChild<FindBar*>(); }
};

// With PELORA_SCREENSHOT_DIR set, the window with the marked article is saved as marked-article.png.
TEST_F(RealViewArticleMarks, TheQuerysFormsAreMarkedAndF3StepsThroughThemUntilTheNextPage)
{
    ASSERT_NO_FATAL_FAILURE(searchTexts("письмо"));
    // The result page's links are the list page's own: no query in them.
    EXPECT_EQ(evaluate("document.querySelector('a[href$=\"let.htm\"]').getAttribute('href')").toString().toStdString(),
              folder.path() + "/pelora9/pub/let.htm");
    ASSERT_NO_FATAL_FAILURE(follow("a[href$=\"let.htm\"]"));
    // A word set in two styles is marked in both.
    const QStringList marked = QString::fromUtf8("письма письмами П исьмом письмо письмам").split(' ');
    ASSERT_TRUE(waitFor([&] { return markedWords().size() == marked.size(); }))
        << markedWords().join('|').toStdString();
    EXPECT_EQ(markedWords(), marked);
    // The page's own scripts see nothing of the script that marked it.
    EXPECT_EQ(evaluate("typeof peloraMarks").toString(), "undefined");
    EXPECT_TRUE(markingScriptCame());
    EXPECT_EQ(currentWord(), "");
    // Where the window sends the keys.
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == pageWidget(); }));

    const struct {
        Qt::KeyboardModifiers modifiers;
        const char* current;
    } steps[] = {{{}, "письма"},
                 {{}, "письмами"},
                 {{}, "Письмом"},
                 {{}, "письмо"},
                 {{}, "письмам"},
                 {{}, "письма"},
                 {Qt::ShiftModifier, "письмам"},
                 {Qt::ShiftModifier, "письмо"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.current);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3, step.modifiers);
        EXPECT_TRUE(waitFor([&] { return currentWord() == QString::fromUtf8(step.current); }))
            << currentWord().toStdString();
    }
    // A jump to a place in the article keeps its marks.
    evaluate("scrollTo(0, 0)");
    const size_t pages = count("download-complete");
    clickAt(elementCentre("#down"));
    ASSERT_TRUE(waitFor([&] { return evaluate("scrollY").toInt() > 0; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    EXPECT_TRUE(waitFor([&] { return currentWord() == QString::fromUtf8("письмам"); })) << currentWord().toStdString();
    EXPECT_EQ(count("download-complete"), pages);
    EXPECT_FALSE(bar()->isVisible());
    if (savingForPeople()) {
        evaluate("scrollTo(0, 0)");
        ASSERT_NO_FATAL_FAILURE(waitForPageDrawn());
    }
    ASSERT_NO_FATAL_FAILURE(saveForPeople(shotOf({Form1}).toImage(), "marked-article.png"));

    // A link of the article opens a page without marks, where F3 opens the find bar again.
    ASSERT_NO_FATAL_FAILURE(follow("#answer"));
    EXPECT_EQ(shownUrl(), fileAddress(folder.path() + "/pelora9/pub/ans.htm"));
    EXPECT_FALSE(markingScriptCame());
    EXPECT_TRUE(markedWords().isEmpty());
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == pageWidget(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
