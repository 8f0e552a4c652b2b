/*
 * Tests the about window through the running program: its texts, pictures, links, placing and
 * fixed size. The fixture starts the browser for each test. Tests that need the window modal go
 * through whileShown, which queues their steps and then clicks the menu item; the others read
 * Form6 directly or show it without a modal loop. What the links would open is recorded in shell,
 * so a test can compare the requests.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <functional>

#include "archive/Clearb.h"
#include "browser/About.h"
#include "browser/IBrowser.h"
#include "common/BrowserFixture.h"
#include "common/FakeShell.h"
#include "controls/acGraphics.h"
#include "platform/files/Cp1251.h"

namespace {

using Request = ShellRecorder::Request;

class AboutWindow : public BrowserFixture {
protected:
    void SetUp() override
    {
        writeConfiguration();
        startAndLoad();
    }

    // Opens the about window from the menu and runs the steps while it is shown modally, then closes it.
    void whileShown(const std::function<void()>& steps)
    {
        // Shows afterwards that the steps ran at all; without it a window that never opened would
        // let their checks pass unseen.
        bool ran = false;
        // The timer has to be set before the click, which comes back only when the modal window
        // has closed. The steps therefore run inside the window's event loop.
        QTimer::singleShot(0, [&] {
            ran = true;
            EXPECT_TRUE(Form6->isVisible());
            EXPECT_EQ(QApplication::activeModalWidget(), Form6);
            steps();
            Form6->Close();
        });
        Form1->N10->Click();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(Form6->isVisible());
    }

    // Both members are built before SetUp runs, so they are in place when the program starts.
    ShellRecorder shell;
    ScopedClassesRoot classes{MemoryClassesRoot()};  // no browser registered
};

// A font style is a set of bits, one for each fsXxx value, so styles join with | and 0 is plain
// text.
constexpr TFontStyles kBold = 1 << fsBold, kItalic = 1 << fsItalic, kUnderline = 1 << fsUnderline;

TEST_F(AboutWindow, ShowsItsTextsInTheirFontsInCreationOrder)
{
    EXPECT_EQ(Form6->windowTitle(), "О программе...");
    EXPECT_EQ(Form6->BorderStyle(), bsSizeable);
    struct Text {
        TCustomLabel* label;
        int left, top;
        QString caption, face;
        int height;
        TFontStyles style;
        TColor colour;
        int charset;
    };
    const Text texts[] = {
        {Form6->Label1, 8, 8, "Darnvik Pelora Browser", "Courier New", -13, kBold, clWindowText, 204},
        {Form6->Label2, 8, 32, "Версия 1.0", "MS Sans Serif", -11, 0, clMaroon, 1},
        {Form6->Label3, 64, 56, "Авторы:", "Courier New", -12, kItalic, clWindowText, 204},
        {Form6->Label4, 8, 88, "Мирон Небывалов (гл.)", "Courier New", -13, kItalic, clGreen, 204},
        {Form6->Label5, 8, 112, "Ева Выдумкина (пом.)", "Courier New", -13, kItalic, clGreen, 204},
        {Form6->acURLLabel1, 16, 168, "www.example.com/pelora", "MS Sans Serif", -11, kBold | kItalic | kUnderline,
         clBlue, 1},
        {Form6->acURLLabel2, 48, 224, "pelora@example.org", "MS Sans Serif", -11, kBold | kItalic | kUnderline, clBlue,
         1},
        {Form6->Label6, 32, 144, "Наша страничка:", "Courier New", -13, kItalic, clWindowText, 204},
        {Form6->Label7, 48, 200, "Наш E-Mail", "Courier New", -13, kItalic, clWindowText, 204},
    };
    // Creation order is drawing order: Image2, Image1, then the texts as listed.
    std::vector<QWidget*> order = {Form6->Image2, Form6->Image1};
    // Each label is checked against its row and also added to the expected order, so the rows must
    // stay in creation order.
    for (const Text& t : texts) {
        SCOPED_TRACE(t.caption.toStdString());
        order.push_back(t.label);
        EXPECT_EQ(t.label->Left(), t.left);
        EXPECT_EQ(t.label->Top(), t.top);
        // The caption is held in the ANSI code page and has to be decoded before it can equal the
        // Cyrillic literal.
        EXPECT_EQ(fromAnsi(t.label->Caption()), t.caption);
        EXPECT_EQ(t.label->Font().Name(), t.face.toStdString());
        EXPECT_EQ(t.label->Font().Height(), t.height);
        EXPECT_EQ(t.label->Font().Style(), t.style);
        EXPECT_EQ(t.label->Font().Color(), t.colour);
        EXPECT_EQ(t.label->Font().Charset(), t.charset);
        EXPECT_TRUE(t.label->Transparent());
        EXPECT_TRUE(t.label->AutoSize());
        // Autosized labels grow with the font the system supplies, so only the right edge is
        // bounded: Label7 starts at 48 and may be at most 137 wide.
        EXPECT_LE(t.label->Left() + t.label->Width(), 185) << "inside the picture";
    }
    // Qt keeps children in the order they were created and paints later ones on top. The cast
    // drops children that are not widgets.
    std::vector<QWidget*> children;
    for (QObject* child : Form6->clientArea()->children())
        if (auto* widget = qobject_cast<QWidget*>(child))
            children.push_back(widget);
    EXPECT_EQ(children, order);
}

TEST_F(AboutWindow, TheMarblePictureCoversTheClientArea)
{
    const QImage marble(":/pictures/ABOUTBACK.bmp");
    EXPECT_EQ(marble.size(), QSize(200, 200));
    EXPECT_EQ(marble.format(), QImage::Format_Indexed8);
    EXPECT_EQ(marble.colorCount(), 256);
    EXPECT_EQ(Form6->Image1->geometry(), QRect(0, 0, 185, 201));
    EXPECT_EQ(Form6->Image2->geometry(), QRect(0, 200, 185, 49));
    // With neither stretching nor centring, a picture pixel lands at the same offset inside its
    // control. The pixel comparisons below rest on this.
    EXPECT_FALSE(Form6->Image1->Stretch() || Form6->Image1->Center() || Form6->Image2->Stretch() ||
                 Form6->Image2->Center());

    Form6->Show();
    // Both images are brought to RGB32, so that the pixel values compare alike whatever format the
    // grab gives.
    const QImage shown = Form6->clientArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    Form6->Hide();
    const QImage expected = marble.convertToFormat(QImage::Format_RGB32);
    // Beside the texts: the picture's own pixels, its top rows again below row 200.
    for (const QPoint at : {QPoint(2, 2), QPoint(180, 60), QPoint(2, 199), QPoint(180, 150)})
        EXPECT_EQ(shown.pixel(at), expected.pixel(at)) << at.x() << "," << at.y();
    // Image2 starts at row 200 and shows the picture from its top again: window row 205 is picture
    // row 5, and row 248 is row 48.
    for (const QPoint at : {QPoint(2, 205), QPoint(180, 248), QPoint(4, 240)})
        EXPECT_EQ(shown.pixel(at), expected.pixel(at.x(), at.y() - 200)) << at.x() << "," << at.y();
}

TEST_F(AboutWindow, TheLinksHaveEverySettingOfTheirKind)
{
    for (TacURLLabel* link : {Form6->acURLLabel1, Form6->acURLLabel2}) {
        SCOPED_TRACE(link->Name());
        EXPECT_EQ(link->cursorIndex(), crLinkSelect);
        EXPECT_EQ(link->CursorClick(), crLinkSelect);
        EXPECT_EQ(link->FontHover().Color(), clRed);
        EXPECT_EQ(link->FontHover().Style(), kUnderline);
        EXPECT_TRUE(link->FontHover().Used());
        EXPECT_EQ(link->FontClick().Color(), clRed);
        EXPECT_EQ(link->FontClick().Style(), kUnderline);
        // The click font has the same red underline as the hover font but is not marked as used.
        EXPECT_FALSE(link->FontClick().Used());
        // The tuples hold pointers, so the checks read the link's own effects and not copies.
        for (auto [effect, colour, direction] : {std::tuple{&link->Highlight(), clHighlightText, edUpLeft},
                                                 std::tuple{&link->Shadow(), clGrayText, edDownRight}}) {
            EXPECT_FALSE(effect->Enabled());
            EXPECT_EQ(effect->Color(), colour);
            EXPECT_EQ(effect->ColorHover(), colour);
            EXPECT_EQ(effect->ColorClick(), colour);
            EXPECT_EQ(effect->Depth(), 1);
            EXPECT_EQ(effect->Direction(), direction);
        }
        EXPECT_FALSE(link->Blinking().Enabled());
        EXPECT_EQ(link->Options(), 0);
        EXPECT_FALSE(link->WordWrap());
        EXPECT_TRUE(link->URLInNewWindow());
        // The joined text is empty only if all six fields are.
        EXPECT_EQ(link->Email().Address() + link->Email().Name() + link->Email().Subject() + link->Email().Message() +
                      link->Email().CarbonCopy() + link->Email().BlindCarbonCopy(),
                  "");
    }
    EXPECT_EQ(Form6->acURLLabel1->Kind(), ukWWW);
    EXPECT_EQ(Form6->acURLLabel1->URL(), "http://" + Form6->acURLLabel1->Caption());
    EXPECT_EQ(Form6->acURLLabel2->Kind(), ukEmail);
    EXPECT_EQ(Form6->acURLLabel2->URL(), "mailto:" + Form6->acURLLabel2->Caption());
}

TEST_F(AboutWindow, OpensModallyCentredOverTheMainWindowAndThenWhereItWasLeft)
{
    Form1->move(120, 90);
    whileShown([] {
        // Half the difference in size is added to the main window's corner; a main window 593 wide
        // would give 120 + (593 - 193) / 2 = 320.
        EXPECT_EQ(Form6->Left(), 120 + (Form1->Width() - Form6->Width()) / 2);
        EXPECT_EQ(Form6->Top(), 90 + (Form1->Height() - Form6->Height()) / 2);
        Form6->move(30, 40);
    });
    // The main window moves as well, so a window centred afresh would not be found at 30, 40.
    Form1->move(400, 300);
    whileShown([] {
        EXPECT_EQ(Form6->Left(), 30);
        EXPECT_EQ(Form6->Top(), 40);
        EXPECT_EQ(Form6->acURLLabel1->Caption(), "www.example.com/pelora");
    });
    EXPECT_TRUE(errors.empty());
}

TEST_F(AboutWindow, APlaceLeftOfOrAboveTheScreenOriginIsMovedToIt)
{
    // By the centring sum above, the left edge comes out negative only while the main window is
    // narrower than 493, and the top only while it is lower than 516.
    Form1->move(-150, -120);
    whileShown([] {
        EXPECT_EQ(Form6->Left(), 0);
        EXPECT_EQ(Form6->Top(), 0);
    });
}

TEST_F(AboutWindow, ClickingTheLinksHandsTheOpenerTheWebAddressAndTheMailMessage)
{
    whileShown([this] {
        QTest::mouseClick(Form6->acURLLabel1, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        QTest::mouseClick(Form6->acURLLabel2, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        // Nothing opened for real: the window stays as it was.
        EXPECT_TRUE(Form6->isVisible());
        // Checked while the window is still open: both clicks must have reached the opener before
        // it closes.
        EXPECT_EQ(shell.requests.size(), 2u);
    });
    // An ASSERT, since the lines below index both requests.
    ASSERT_EQ(shell.requests.size(), 2u);
    EXPECT_EQ(shell.requests[0].what, "open");
    EXPECT_TRUE(shell.requests[0].target.starts_with("http://")) << shell.requests[0].target;
    // The four mail fields are empty, yet their names still go into the address.
    EXPECT_EQ(shell.requests[1],
              (Request{"open", "mailto:" + Form6->acURLLabel2->Caption() + "?Subject=&Body=&CC=&BCC=", {}}));
    EXPECT_TRUE(errors.empty());
}

// Pixels of the link's own drawing that are red and that are blue.
std::pair<int, int> redAndBlueInk(TacURLLabel* link)
{
    link->grab();  // paints the label into its buffer
    const QImage& buffer = link->Buffer();
    int red = 0, blue = 0;
    for (int y = 0; y < buffer.height(); ++y)
        for (int x = 0; x < buffer.width(); ++x) {
            const QColor c = buffer.pixelColor(x, y);
            // Pixels less than half opaque are background or the faint edges of letters.
            if (c.alpha() < 128)
                continue;
            // The limits take in pure red (255, 0, 0) and shades near it; a blend such as (128, 0,
            // 127) counts as neither colour.
            if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                ++red;
            if (c.blue() > 150 && c.red() < 100 && c.green() < 100)
                ++blue;
        }
    return {red, blue};
}

TEST_F(AboutWindow, ALinkLeftUnderThePointerWhenTheWindowClosesIsBlueAtTheNextOpening)
{
    TacURLLabel* link = Form6->acURLLabel1;
    whileShown([link] {
        const QPointF at(4, 4);
        // The event is sent by hand, so the hover does not depend on where the real pointer is.
        QEnterEvent enter(at, at, link->mapToGlobal(at));
        QApplication::sendEvent(link, &enter);
        // No release follows, so the link is still both hovered and pressed when whileShown closes
        // the window.
        QTest::mousePress(link, Qt::LeftButton, Qt::NoModifier, at.toPoint());
        ASSERT_TRUE(link->Hover() && link->Pressed());
        EXPECT_GT(redAndBlueInk(link).first, 0);
    });  // closed as Alt+F4 does, with the pointer still over the link
    whileShown([link] {
        EXPECT_FALSE(link->Hover());
        EXPECT_FALSE(link->Pressed());
        // The flags alone are not enough: the link must also be drawn afresh, with no red left in
        // its buffer.
        const auto [red, blue] = redAndBlueInk(link);
        EXPECT_EQ(red, 0);
        EXPECT_GT(blue, 0);
    });
    // A press without its release is no click, so nothing was handed to the opener.
    EXPECT_TRUE(shell.requests.empty());
}

TEST_F(AboutWindow, AutoSizedWindowsKeepTheirClientSize)
{
    // The casts give the list one element type, which the loop needs in order to take both forms.
    for (TForm* form : {static_cast<TForm*>(Form6), static_cast<TForm*>(Form3)}) {
        SCOPED_TRACE(form->windowTitle().toStdString());
        form->Show();
        const QSize client(form->ClientWidth(), form->ClientHeight());
        form->resize(client.width() + 120, client.height() + 80);  // as a window manager or the user would
        EXPECT_EQ(QSize(form->ClientWidth(), form->ClientHeight()), client);
        // Equal limits are what keep a window manager or the user from changing the size.
        EXPECT_EQ(form->minimumSize(), form->maximumSize());
        form->Hide();
    }
    EXPECT_EQ(Form6->ClientWidth(), 185);
    EXPECT_EQ(Form6->ClientHeight(), 249);
    // The frame adds 8 to the width and 27 to the height: 185 + 8 = 193 and 249 + 27 = 276.
    EXPECT_EQ(Form6->Width(), 193);
    EXPECT_EQ(Form6->Height(), 276);
}

}  // namespace
