/*
 * Checks the tree of accessible nodes that the program's windows give to Qt, and that focus and
 * keys act as that tree promises. The helpers at the top flatten a widget's subtree and pick nodes
 * by role, name or relation, and the tests compare what comes back with the widgets themselves.
 * One fixture starts the whole program with a configuration already written and records what it
 * asks the shell to open. A second hosts the find bar alone, with its callbacks recorded. The last
 * runs the real web view, whose page arrives asynchronously, so its tests poll the tree until the
 * links are there.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <functional>
#include <vector>

#include "archive/Add.h"
#include "archive/Clearb.h"
#include "archive/Progre.h"
#include "browser/About.h"
#include "browser/IBrowser.h"
#include "common/BrowserFixture.h"
#include "common/FakeShell.h"
#include "common/Wait.h"
#include "platform/files/Cp1251.h"
#include "platform/web/FindBar.h"
#include "search/Finder.h"

// What a screen reader gets of the windows, read through Qt's accessibility interfaces as its bridge reads them.
namespace {

using Request = ShellRecorder::Request;

// Walks depth first, putting a node before its children, so the result keeps the tree's order. A
// null child is skipped, but the starting node is dereferenced at once and must not be null.
void collect(QAccessibleInterface* node, std::vector<QAccessibleInterface*>& into)
{
    into.push_back(node);
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* child = node->child(i))
            collect(child, into);
}

// The nodes of a role under the widget's node, in the tree's order.
std::vector<QAccessibleInterface*> nodesOf(QWidget* widget, QAccessible::Role role)
{
    // The widget's own node is in the list too, so it is returned when it has the role itself.
    std::vector<QAccessibleInterface*> all, found;
    collect(QAccessible::queryAccessibleInterface(widget), all);
    for (QAccessibleInterface* node : all)
        if (node->role() == role)
            found.push_back(node);
    return found;
}

QString nameOf(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name); }

// Gives the links in tree order, which lets the tests compare the whole list and take its last
// entry as the page's last link.
QStringList linkNamesIn(QWidget* widget)
{
    QStringList names;
    for (QAccessibleInterface* link : nodesOf(widget, QAccessible::Link))
        names << link->text(QAccessible::Name);
    return names;
}

// Returns the first static text whose name matches exactly, or null when there is none, so callers
// check the result before using it.
QAccessibleInterface* labelNamed(QWidget* window, const QString& name)
{
    for (QAccessibleInterface* node : nodesOf(window, QAccessible::StaticText))
        if (node->text(QAccessible::Name) == name)
            return node;
    return nullptr;
}

// The widgets that the label's node says it labels, by a relation of that kind: a screen reader takes
// the kind as given.
std::vector<QObject*> labelled(QAccessibleInterface* label)
{
    std::vector<QObject*> objects;
    // The argument asks for relations of this kind, and the kind that comes back with each node is
    // compared again, so a pair reported under another kind is not counted.
    for (const auto& [node, relation] : label->relations(QAccessible::Labelled))
        if (relation == QAccessible::Labelled)
            objects.push_back(node->object());
    return objects;
}

QAccessibleInterface* nodeOf(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget); }

class AccessibleTree : public BrowserFixture {
protected:
    void SetUp() override
    {
        // The configuration has to be on disk before the start, which reads it; without the file
        // the start reports an error, and the tests that expect an empty error list would fail.
        writeConfiguration();
        startAndLoad();
    }

    // Opens the about window from the menu and runs the steps while it is shown modally, then closes it.
    void whileAboutShown(const std::function<void()>& steps)
    {
        // The timer is queued before the click because the click returns only once the modal
        // window has closed; the steps then run inside that window's event loop. A failed ASSERT
        // in the steps leaves only their own lambda, so Close() still runs and the test does not
        // hang.
        QTimer::singleShot(0, [&] {
            steps();
            Form6->Close();
        });
        Form1->N10->Click();
    }

    // Keeps the open requests in the order they were made, so tests can check them after the
    // window has closed.
    ShellRecorder shell;
    ScopedClassesRoot classes{MemoryClassesRoot()};  // no browser registered
};

TEST_F(AccessibleTree, TheAboutWindowsTwoLinksAreFocusableLinksNamedByTheirCaptionsThatOpenOnPress)
{
    whileAboutShown([] {
        const auto links = nodesOf(Form6, QAccessible::Link);
        // Guards the indexing below: with fewer than two links, links[1] would read past the end.
        ASSERT_EQ(links.size(), 2u);
        for (auto [node, link] : {std::pair{links[0], Form6->acURLLabel1}, std::pair{links[1], Form6->acURLLabel2}}) {
            EXPECT_EQ(node->object(), link);
            EXPECT_EQ(node->text(QAccessible::Name), fromAnsi(link->Caption()));
            // The text interface must give the whole caption, from 0 to the character count, just
            // as the name does.
            EXPECT_EQ(node->textInterface()->text(0, node->textInterface()->characterCount()),
                      fromAnsi(link->Caption()));
            EXPECT_TRUE(node->state().focusable);
            ASSERT_NE(node->actionInterface(), nullptr);
            EXPECT_EQ(node->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
            // Pressing goes through the accessible action alone, without mouse or key, and leaves
            // its request in the recorder for the checks after the window closes.
            node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        // Opening a link must not close the window it stands in.
        EXPECT_TRUE(Form6->isVisible());
        // The texts around them are read too.
        EXPECT_NE(labelNamed(Form6, QStringLiteral("Наша страничка:")), nullptr);
        EXPECT_NE(labelNamed(Form6, QStringLiteral("Наш E-Mail")), nullptr);
    });
    ASSERT_EQ(shell.requests.size(), 2u);
    EXPECT_EQ(shell.requests[0].what, "open");
    EXPECT_EQ(shell.requests[0].target, Form6->acURLLabel1->URL());
    // The mail link's target is built from its caption, with the four mail fields present but
    // empty.
    EXPECT_EQ(shell.requests[1],
              (Request{"open", "mailto:" + Form6->acURLLabel2->Caption() + "?Subject=&Body=&CC=&BCC=", {}}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(AccessibleTree, TheKeyboardReachesTheLinksAndEnterOrSpaceOpensThem)
{
    TacURLLabel* web = Form6->acURLLabel1;
    TacURLLabel* mail = Form6->acURLLabel2;
    whileAboutShown([&] {
        // Focus comes through the event loop after the window is shown, so it is waited for and
        // not read at once.
        ASSERT_TRUE(waitFor([&] { return web->hasFocus(); })) << "the first link has the focus when the window opens";
        // Painting is forced here so that the buffer shows the label as it looks with the focus;
        // the same is done after Tab, and the two images must differ.
        web->grab();
        const QImage focused = web->Buffer();
        QTest::keyClick(Form6, Qt::Key_Tab);
        ASSERT_TRUE(mail->hasFocus());
        web->grab();
        EXPECT_NE(web->Buffer(), focused) << "the focus mark goes with the focus";
        QTest::keyClick(mail, Qt::Key_Space);
        QTest::keyClick(Form6, Qt::Key_Tab);
        ASSERT_TRUE(web->hasFocus()) << "Tab goes round the two links";
        QTest::keyClick(web, Qt::Key_Return);
        QTest::keyClick(web, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(web, Qt::Key_Return, Qt::ControlModifier);  // no plain Enter
        // The last argument marks the event as an auto-repeat, which a plain key click does not
        // do, so the event is built by hand.
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(web, &held);  // the key held down opens nothing more
        EXPECT_TRUE(Form6->isVisible());
    });
    // Space on the mail link, then Return and keypad Enter on the web link make three; Ctrl+Return
    // and the repeated Return add none.
    ASSERT_EQ(shell.requests.size(), 3u);
    EXPECT_EQ(shell.requests[0].target, "mailto:" + mail->Caption() + "?Subject=&Body=&CC=&BCC=");
    EXPECT_EQ(shell.requests[1].target, web->URL());
    EXPECT_EQ(shell.requests[2].target, web->URL());
    EXPECT_TRUE(errors.empty());
}

TEST_F(AccessibleTree, TheClearWindowReadsItsQuestion)
{
    // This window is shown without a modal loop of its own, so the checks can simply follow the
    // call.
    Form3->Show();
    QAccessibleInterface* question = labelNamed(Form3, QStringLiteral("Вы точно хотите очистить базу?"));
    ASSERT_NE(question, nullptr);
    // The node must belong to the label itself, not to some other node that happens to carry the
    // same text.
    EXPECT_EQ(question->object(), Form3->Label1);
    EXPECT_FALSE(question->state().focusable);
    Form3->Hide();
}

// A screen reader speaks a dialog's description, or the texts in it that label nothing, when it opens; a
// frame only by its title.
TEST_F(AccessibleTree, TheWindowsThatAskOrTellAreDialogsAndTheClearWindowsQuestionIsItsDescription)
{
    struct Case {
        TForm* window;
        QAccessible::Role role;
        QString description;
    };
    // Form5 has no description here because no import has failed yet; after an error it gets one.
    // The two Window entries are the frames, which are known by their title alone.
    for (const Case& c : {Case{Form3, QAccessible::Dialog, QStringLiteral("Вы точно хотите очистить базу?")},
                          Case{Form6, QAccessible::Dialog, {}}, Case{Form4, QAccessible::Dialog, {}},
                          Case{Form5, QAccessible::Dialog, {}}, Case{Form1, QAccessible::Window, {}},
                          Case{Form2, QAccessible::Window, {}}}) {
        SCOPED_TRACE(c.window->Caption());
        EXPECT_EQ(nodeOf(c.window)->role(), c.role);
        EXPECT_EQ(nodeOf(c.window)->text(QAccessible::Description), c.description);
        EXPECT_EQ(nodeOf(c.window)->text(QAccessible::Name), fromAnsi(c.window->Caption()));
    }
    // The about window's captions and authors label nothing, so they are what its dialog says.
    for (TLabel* label : {Form6->Label1, Form6->Label2, Form6->Label3, Form6->Label4, Form6->Label5}) {
        QAccessibleInterface* node = nodeOf(label);
        // A label tied to a control would be read as that control's name and not as part of the
        // dialog's text, so the relation list has to be empty.
        EXPECT_EQ(node->role(), QAccessible::StaticText);
        EXPECT_TRUE(labelled(node).empty()) << fromAnsi(label->Caption()).toStdString();
    }
}

TEST_F(AccessibleTree, AfterAnImportErrorTheProgressWindowSaysHowToCloseItAndEscapeThereClosesIt)
{
    Form1->N2->Click();
    // Issues 7 to 7 ask for a single issue that the folder lacks, so the import stops with exactly
    // one error and leaves the progress window open.
    Form2->nm1->setText("7");
    Form2->nm2->setText("7");  // no such issue in the folder
    Form2->BitBtn1->click();
    ASSERT_EQ(errors.size(), 1u);
    ASSERT_TRUE(Form5->isVisible());

    QAccessibleInterface* bar = nodeOf(Form5->ProgressBar1);
    EXPECT_EQ(bar->role(), QAccessible::ProgressBar);
    EXPECT_EQ(bar->text(QAccessible::Name), QStringLiteral("Выполнено"));
    ASSERT_NE(bar->valueInterface(), nullptr);
    // Compared with the bar's own position, so the check holds wherever the import stopped.
    EXPECT_EQ(bar->valueInterface()->currentValue().toInt(), Form5->ProgressBar1->Position());
    EXPECT_EQ(nodeOf(Form5)->text(QAccessible::Description),
              QStringLiteral("Обновление прервано ошибкой. Закройте окно клавишей Escape."));
    // The bar that has the focus says it too, for a reader that names the window only through it.
    EXPECT_EQ(bar->text(QAccessible::Description), nodeOf(Form5)->text(QAccessible::Description));
    // Escape is handled with the bar focused, so the bar must be focusable in this state; once the
    // window is started afresh it no longer is.
    EXPECT_EQ(Form5->focusWidget(), Form5->ProgressBar1);
    EXPECT_TRUE(bar->state().focusable);
    // The button stays disabled while the stopped progress window is open, and closing that window
    // with Escape enables it again.
    EXPECT_FALSE(Form2->BitBtn2->isEnabled());

    QTest::keyClick(Form5->ProgressBar1, Qt::Key_Escape);
    EXPECT_FALSE(Form5->isVisible());
    EXPECT_TRUE(Form2->BitBtn2->isEnabled());
    // Shown again, as the full-text search shows it, it is a plain progress window.
    Form5->showStarted();
    // The error text must not outlive the failed run: a new start clears it from both the window
    // and the bar.
    EXPECT_EQ(nodeOf(Form5)->text(QAccessible::Description), QString());
    EXPECT_EQ(nodeOf(Form5->ProgressBar1)->text(QAccessible::Description), QString());
    EXPECT_FALSE(nodeOf(Form5->ProgressBar1)->state().focusable);
    Form5->Close();
}

TEST_F(AccessibleTree, TheDriveListIsLabelledAndTheFolderListsCurrentItemIsTheCurrentFolder)
{
    Form1->N2->Click();
    ASSERT_TRUE(Form2->isVisible());
    std::vector<QString> labels;
    // Asked from the list's side, the opposite direction to labelled(): which nodes label this
    // control. Exactly one may answer.
    for (const auto& [node, relation] : nodeOf(Form2->DriveComboBox1)->relations(QAccessible::Label))
        labels.push_back(node->text(QAccessible::Name));
    EXPECT_EQ(labels, std::vector<QString>{QStringLiteral("Диск")});

    TDirectoryListBox* folders = Form2->dl1;
    folders->setFocus(Qt::TabFocusReason);
    // The item reports itself as focused only while its list has the focus, so the checks below
    // need this wait.
    ASSERT_TRUE(waitFor([&] { return folders->hasFocus(); }));
    // A row of -1 would turn into a huge size_t and fail the range check below, so that one check
    // covers a missing current item as well as a row past the end.
    const auto row = static_cast<size_t>(folders->currentRow());
    ASSERT_LT(row, folders->entries().size());
    EXPECT_EQ(folders->entries()[row].path, folders->Directory());
    // The list's accessible children are taken by row number, so child and entry at the same index
    // must carry the same name.
    QAccessibleInterface* item = nodeOf(folders)->child(folders->currentRow());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(QAccessible::Name), fromAnsi(folders->entries()[row].name));
    EXPECT_TRUE(item->state().focused);
    EXPECT_TRUE(item->state().selected);
}

TEST_F(AccessibleTree, TheLabelsOfTheNumbersAndOfTheQueryNameTheEditsTheyStandFor)
{
    struct Case {
        QWidget* window;
        QString caption;
        QWidget* edit;
    };
    for (const Case& c : {Case{Form2, QStringLiteral("С:"), Form2->nm1}, Case{Form2, QStringLiteral("По:"), Form2->nm2},
                          Case{Form4, QStringLiteral("Введите строку поиска маленькими буквами:"), Form4->Edit1}}) {
        SCOPED_TRACE(c.caption.toStdString());
        QAccessibleInterface* label = labelNamed(c.window, c.caption);
        ASSERT_NE(label, nullptr);
        // The tie is checked from both ends: the label points to its edit alone, and the edit
        // takes the label's caption as its name.
        EXPECT_EQ(labelled(label), std::vector<QObject*>{c.edit});
        EXPECT_EQ(nameOf(c.edit), c.caption);
    }
    // This list is named with no visible label checked for it.
    EXPECT_EQ(nameOf(Form2->dl1), QStringLiteral("Папки"));
}

TEST_F(AccessibleTree, ALabelsNewCaptionIsItsNameAndItsEditsWithoutTheAcceleratorMark)
{
    // A single & marks the accelerator and is dropped, while && stands for one real &, so "&Строка
    // && слово:" reads as "Строка & слово:".
    Form4->Label1->setCaption(toAnsi(QStringLiteral("&Строка && слово:")));
    EXPECT_EQ(nameOf(Form4->Label1), QStringLiteral("Строка & слово:"));
    EXPECT_EQ(nameOf(Form4->Edit1), QStringLiteral("Строка & слово:"));
    Form4->Label1->setShowAccelChar(false);
    // With accelerator marks off, the caption is taken literally, both signs included, and the
    // edit's name follows without the caption being set again.
    EXPECT_EQ(nameOf(Form4->Edit1), QStringLiteral("&Строка && слово:"));
}

// The find bar alone, in a window of its own, with a recorder for what it asks the view to find.
class AccessibleFindBar : public ::testing::Test {
protected:
    AccessibleFindBar()
    {
        // The first callback notes each text with its direction, true meaning backward; the second
        // counts closings.
        bar = new FindBar(&window, {[this](const QString& text, bool backward) { finds.push_back({text, backward}); },
                                    [this] { ++closed; }});
        window.show();
        // The window must be shown and active before the bar opens, or its text field could not
        // take the keyboard focus that the tests wait for.
        window.activateWindow();
        bar->open();
    }

    // Finds a control by its type and exact accessible name, not by its visible text, which
    // differs: the button showing "Далее" is named "Следующее совпадение". Returns null when
    // nothing matches.
    template <class Control>
    Control* control(const char* name)
    {
        for (Control* found : bar->findChildren<Control*>())
            if (found->accessibleName() == QString::fromUtf8(name))
                return found;
        return nullptr;
    }

    QWidget window;
    FindBar* bar = nullptr;
    std::vector<std::pair<QString, bool>> finds;
    int closed = 0;
};

TEST_F(AccessibleFindBar, EveryControlIsNamedApartFromTheWindowsButtonsAndTabGoesRoundThem)
{
    QWidget* text = control<QLineEdit>("Найти на странице");
    QWidget* next = control<QPushButton>("Следующее совпадение");
    QWidget* previous = control<QPushButton>("Предыдущее совпадение");
    QWidget* closer = control<QToolButton>("Закрыть поиск");
    for (QWidget* named : {text, next, previous, closer})
        ASSERT_NE(named, nullptr);
    // What shows stays as it was.
    EXPECT_EQ(static_cast<QPushButton*>(next)->text(), QStringLiteral("Далее"));
    EXPECT_EQ(static_cast<QPushButton*>(previous)->text(), QStringLiteral("Назад"));

    ASSERT_TRUE(waitFor([&] { return text->hasFocus(); }));
    for (QWidget* expected : {next, previous, closer, text}) {
        // The key goes to whatever has the focus now, so each step continues from the last;
        // starting at the text field, four Tabs end there again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected) << expected->accessibleName().toStdString();
    }
    // Going back from the text field wraps to the close button and then reaches the previous-match
    // button, which keeps the focus for the steps below.
    for (QWidget* expected : {closer, previous}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), expected) << expected->accessibleName().toStdString();
    }

    // A focused button acts on Enter, and Escape closes the bar from any of its controls.
    QTest::keyClicks(text, "pelora");
    // Typing may already have asked for finds, so the list is emptied to leave only what Enter on
    // the button asks for.
    finds.clear();
    QTest::keyClick(previous, Qt::Key_Return);
    EXPECT_EQ(finds, (std::vector<std::pair<QString, bool>>{{QStringLiteral("pelora"), true}}));
    QTest::keyClick(previous, Qt::Key_Escape);
    EXPECT_FALSE(bar->isOpen());
    EXPECT_EQ(closed, 1);
}

// A screen reader speaks a notification as it shows: the count's is shown anew with each new count.
TEST_F(AccessibleFindBar, TheCountIsNamedAndToldAsANotificationWhenItChanges)
{
    auto* count = bar->findChild<QLabel*>();
    EXPECT_EQ(nodeOf(count)->text(QAccessible::Name), QStringLiteral("Совпадения")) << "named before any search";
    // The notice is found by its role, since it has no fixed name: its accessible name is the
    // message itself.
    QWidget* notice = nullptr;
    for (QWidget* child : bar->findChildren<QWidget*>())
        if (nodeOf(child)->role() == QAccessible::Notification)
            notice = child;
    ASSERT_NE(notice, nullptr);
    QTest::keyClicks(control<QLineEdit>("Найти на странице"), "pelora");

    struct Recorder : QObject {
        std::vector<QString> told;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // The name is read at the moment of showing, so the list holds what a reader would be
            // told, in order. Returning false lets the event go on to the widget.
            if (event->type() == QEvent::Show)
                told.push_back(static_cast<QWidget*>(watched)->accessibleName());
            return false;
        }
    } recorder;
    // Installed after the typing, so only the results passed in below are recorded.
    notice->installEventFilter(&recorder);
    // Four results give three notices: the second 1 of 4 repeats the first and stays silent, and 0
    // of 0 is told as no matches.
    for (auto [current, matches] : {std::pair{1, 4}, std::pair{1, 4}, std::pair{2, 4}, std::pair{0, 0}})
        bar->showResult(current, matches);
    EXPECT_EQ(recorder.told,
              (std::vector<QString>{QStringLiteral("Совпадение 1 из 4"), QStringLiteral("Совпадение 2 из 4"),
                                    QStringLiteral("Совпадений нет")}));
    EXPECT_EQ(count->text(), QStringLiteral("0 из 0"));
    EXPECT_EQ(nodeOf(count)->text(QAccessible::Name), QStringLiteral("Совпадений нет"));
    EXPECT_EQ(nodeOf(notice)->rect().size(), QSize(0, 0)) << "never drawn";
    notice->removeEventFilter(&recorder);
}

// The program's own view, offscreen, while a screen reader listens.
class AccessibleTreeRealView : public BrowserFixture {
protected:
    AccessibleTreeRealView() : BrowserFixture(true) {}
    // The switch is global to the process, so it is turned off again for the tests that run
    // afterwards.
    ~AccessibleTreeRealView() override { QAccessible::setActive(false); }
};

TEST_F(AccessibleTreeRealView, TheListPagesLinksAreReadByNameInTheView)
{
    writeConfiguration();
    // "Новости" and "Письма" in windows-1251, as the list page holds them.
    writeFile(folder.file("plrlst.htm"), "<html>\r\n<body>\r\n<h3>Pelora 1</h3>\r\n"
                                         "<a href=\"news.htm\">\xCD\xEE\xE2\xEE\xF1\xF2\xE8</a><br>\r\n"
                                         "<a href=\"letters.htm\">\xCF\xE8\xF1\xFC\xEC\xE0</a><br>\r\n");
    // Accessibility is switched on before the window loads the page, as it would be with a reader
    // already running.
    QAccessible::setActive(true);
    Form1->Show();
    auto* view = Form1->WebBrowser1->findChild<QWebEngineView*>();
    ASSERT_NE(view, nullptr);
    // Reads the tree anew on each call, so polling sees the links appear as the page loads.
    auto linkNames = [&] { return linkNamesIn(view); };
    ASSERT_TRUE(waitFor([&] { return linkNames().size() == 2; })) << linkNames().join(", ").toStdString();
    EXPECT_EQ(linkNames(), (QStringList{QStringLiteral("Новости"), QStringLiteral("Письма")}));
    // The widget of the view that takes the focus has a name of its own.
    ASSERT_NE(view->focusProxy(), nullptr);
    // The keyboard focus lands on this inner widget, not on the view itself, so the name has to be
    // here.
    EXPECT_EQ(nameOf(view->focusProxy()), QStringLiteral("Страница"));
    EXPECT_TRUE(errors.empty());
}

// The list page given in blocks, most of them never drawn, is read whole.
TEST_F(AccessibleTreeRealView, TheListPageInBlocksIsReadToItsLastLink)
{
    writeConfiguration();
    std::string page = "<html>\r\n<body bgcolor=\"#ECECEC\" link=\"#000000\" vlink=\"#000000\" alink=\"#FF0000\">\r\n";
    // 30 issues with 40 articles each make 1200 links; articles count from 0, so the last one is
    // 30.39.
    for (int number = 1; number <= 30; ++number) {
        page += "<center><font size=+3 color=\"#008080\">Pelora " + std::to_string(number) + "</font></center>\r\n";
        for (int article = 0; article < 40; ++article)
            page += "<a href=\"a.htm\" target=\"main\"><font size=+0>Article " + std::to_string(number) + "." +
                    std::to_string(article) + " of the issue</font></a> <br>\r\n";
        page += "<br>\r\n<br>\r\n";
    }
    writeFile(folder.file("plrlst.htm"), page);
    QAccessible::setActive(true);
    Form1->Show();
    auto* view = Form1->WebBrowser1->findChild<QWebEngineView*>();
    ASSERT_NE(view, nullptr);
    auto linkNames = [&] { return linkNamesIn(view); };
    ASSERT_TRUE(waitFor([&] { return linkNames().size() == 1200; })) << linkNames().size();
    EXPECT_EQ(linkNames().back(), QStringLiteral("Article 30.39 of the issue"));
    bool blocked = false;
    // The link count alone would also pass for an undivided page, so this confirms that blocks
    // were used. The answer arrives through a callback, and the wait below lets the event loop
    // deliver it while the local flag is still alive.
    view->page()->runJavaScript("document.querySelectorAll('.pelora-block').length > 0",
                                [&](const QVariant& value) { blocked = value.toBool(); });
    EXPECT_TRUE(waitFor([&] { return blocked; }));
    EXPECT_TRUE(errors.empty());
}

}  // namespace
