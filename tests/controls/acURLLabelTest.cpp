/*
 * Exercises the URL label from its default look to the request that reaches the shell. The fixture
 * swaps in a recorder for the shell and an empty class registry, so a launch leaves an entry in
 * shell.requests that the test compares. Labels are placed in the fixture's window, then launched
 * either directly or through mouse events. Other tests read the label's settings back from the
 * written window definition, or count coloured pixels in a picture of the window.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/FakeShell.h"
#include "controls/LabelTestWindow.h"
#include "controls/acGraphics.h"
#include "controls/acURLLabel.h"
#include "platform/toolkit/FormWriter.h"

namespace {

using Request = ShellRecorder::Request;
// fsUnderline is a bit position, and a font style is the set of such bits, hence the shift.
constexpr TFontStyles kUnderline = 1 << fsUnderline;

class URLLabel : public LabelWindowFixture {
protected:
    // No test hands this object over explicitly, yet launches are recorded in it as soon as it
    // exists.
    ShellRecorder shell;
    // No browser is registered unless a test says so.
    ScopedClassesRoot classes{MemoryClassesRoot()};
};

TEST_F(URLLabel, ANewLabelLooksLikeALink)
{
    TacURLLabel* label = place<TacURLLabel>(10, 10, "www.example.com");
    EXPECT_EQ(label->Font().Color(), clBlue);
    EXPECT_EQ(label->Font().Style(), kUnderline);
    EXPECT_EQ(label->FontHover().Color(), clRed);
    EXPECT_EQ(label->FontHover().Style(), kUnderline);
    // The hover and click fonts have the same colour and style; only Used() tells them apart, on
    // for hover and off for click.
    EXPECT_TRUE(label->FontHover().Used());
    EXPECT_EQ(label->FontClick().Color(), clRed);
    EXPECT_EQ(label->FontClick().Style(), kUnderline);
    EXPECT_FALSE(label->FontClick().Used());
    EXPECT_FALSE(label->Highlight().Enabled());
    EXPECT_FALSE(label->Shadow().Enabled());
    EXPECT_EQ(label->cursorIndex(), crLinkSelect);
    EXPECT_EQ(label->CursorClick(), crLinkSelect);
    EXPECT_EQ(label->Kind(), ukWWW);
    EXPECT_EQ(label->URL(), "");
    EXPECT_TRUE(label->URLInNewWindow());
    const TacEmailParams& mail = label->Email();
    for (const std::string& text :
         {mail.Address(), mail.Name(), mail.Subject(), mail.Message(), mail.CarbonCopy(), mail.BlindCarbonCopy()})
        EXPECT_EQ(text, "");
}

TEST_F(URLLabel, LaunchOpensWhatTheKindSays)
{
    struct Case {
        const char* name;
        TacURLLabelKind kind;
        std::string caption, url;
        // An empty list leaves the label's mail fields at their defaults; otherwise all six
        // entries must be there, in this order, since the loop reads them by index.
        std::vector<std::string> mail;  // address, name, subject, body, copy, blind copy
        Request opened;
    };
    // URLInNewWindow stays at its default of true for these labels, but with no registered browser
    // each launch ends as an "open" request. The mail rows show that an empty address falls back
    // to the caption, while the URL is ignored for ukEmail.
    const std::vector<Case> cases = {
        {"caption as the address", ukWWW, "www.example.com", "", {}, {"open", "http://www.example.com", {}}},
        {"URL before the caption",
         ukWWW,
         "the page",
         "https://example.org/a",
         {},
         {"open", "https://example.org/a", {}}},
        {"nothing at all", ukWWW, "", "", {}, {"open", "http://", {}}},
        {"mail to the caption; URL plays no part",
         ukEmail,
         "team@example.org",
         "mailto:other@example.org",
         {},
         {"open", "mailto:team@example.org?Subject=&Body=&CC=&BCC=", {}}},
        {"every mail field",
         ukEmail,
         "caption",
         "",
         {"ann@example.com", "Ann Example", "Hello", "Text", "c@example.com", "b@example.com"},
         {"open",
          "mailto:Ann Example <ann@example.com>?Subject=Hello&Body=Text&CC=c@example.com&BCC=b@example.com",
          {}}},
    };
    for (const Case& c : cases) {
        TacURLLabel* label = place<TacURLLabel>(10, 10, c.caption);
        label->setKind(c.kind);
        label->setURL(c.url);
        if (!c.mail.empty()) {
            TacEmailParams& mail = label->Email();
            mail.setAddress(c.mail[0]);
            mail.setName(c.mail[1]);
            mail.setSubject(c.mail[2]);
            mail.setMessage(c.mail[3]);
            mail.setCarbonCopy(c.mail[4]);
            mail.setBlindCarbonCopy(c.mail[5]);
        }
        // The recorder is shared by all cases, so the requests of the previous one must go before
        // the comparison with a single entry.
        shell.requests.clear();
        label->Launch();
        EXPECT_EQ(shell.requests, std::vector<Request>{c.opened}) << c.name;
    }
}

TEST_F(URLLabel, ANewWindowStartsTheRegisteredBrowserAndOnlyWhenAskedFor)
{
    // Takes the place of the fixture's empty registry until the test ends. The path walked is
    // .html to web.desktop to its open verb's command, whose %u gives way to the address.
    ScopedClassesRoot registered(MemoryClassesRoot()
                                     .key(".html", "web.desktop")
                                     .key("web.desktop")
                                     .key("web.desktop\\shell", "", {"open"})
                                     .key("web.desktop\\shell\\open\\command", "/usr/bin/web-browser %u"));
    // The same label launches twice: first with the default new-window setting, which gives
    // "start", then with it off, which gives "open" although the browser is still registered.
    TacURLLabel* label = place<TacURLLabel>(10, 10, "www.example.com");
    label->Launch();
    label->setURLInNewWindow(false);
    label->Launch();
    EXPECT_EQ(shell.requests, (std::vector<Request>{{"start", "/usr/bin/web-browser", {"http://www.example.com"}},
                                                    {"open", "http://www.example.com", {}}}));
}

// The lines of the URL label's own settings that the writer writes for the named object.
std::vector<std::string> ownLines(const std::string& definition, const std::string& object)
{
    std::vector<std::string> lines;
    // If the object is not in the definition, find returns npos and substr throws
    // std::out_of_range, so a wrong name ends the test instead of giving an empty list.
    std::istringstream in(definition.substr(definition.find("object " + object + ":")));
    std::string line;
    std::getline(in, line);
    // The two-space "  end" closes an object one level inside the window, so reading stops before
    // the next label. A line can match only one of the three starts, so it is added at most once,
    // without its four-space indent.
    while (std::getline(in, line) && line != "  end")
        for (const char* start : {"    Email.", "    Kind =", "    URL"})
            if (line.starts_with(start))
                lines.push_back(line.substr(4));
    return lines;
}

TEST_F(URLLabel, TheWriterWritesTextsWhenSetKindAlwaysAndTheNewWindowSwitchWhenOff)
{
    window.setName("Form1");
    TacURLLabel* plain = place<TacURLLabel>(10, 10, "www.example.com");
    plain->setName("acURLLabel1");
    TacURLLabel* mail = place<TacURLLabel>(10, 40, "team@example.org");
    mail->setName("acURLLabel2");
    mail->setKind(ukEmail);
    mail->Email().setName("Team");
    mail->Email().setSubject("Hi");
    mail->setURL("mailto:team@example.org");
    mail->setURLInNewWindow(false);

    const std::string text = writeWindowDefinition(window);
    // Kind is written even at its default value, whereas the empty URL and mail texts and the
    // switch left on are not.
    EXPECT_EQ(ownLines(text, "acURLLabel1"), std::vector<std::string>{"Kind = ukWWW"});
    EXPECT_EQ(ownLines(text, "acURLLabel2"),
              (std::vector<std::string>{"Email.Name = 'Team'", "Email.Subject = 'Hi'", "Kind = ukEmail",
                                        "URL = 'mailto:team@example.org'", "URLInNewWindow = False"}));
}

// Records whether the label is pressed when the shell is asked.
class PressedProbe : public ShellLauncher {
public:
    // The label is held as a reference to the caller's pointer, so the probe can be installed
    // before the label exists. The pointer must be set before the first launch, because
    // openAddress dereferences it, and both referenced variables must outlive the probe's use.
    PressedProbe(const TacLabel*& label, std::vector<std::string>& events) : label_(label), events_(events) {}
    void openAddress(const std::string& address) override
    {
        events_.push_back("launch " + address + (label_->Pressed() ? " while pressed" : " after the press"));
    }
    // A "start" entry would show up as an extra event and fail the comparison, since the test
    // turns the new window off.
    bool startProgram(const std::string&, const std::vector<std::string>&) override
    {
        events_.push_back("start");
        return true;
    }

private:
    const TacLabel*& label_;
    std::vector<std::string>& events_;
};

TEST_F(URLLabel, AClickRunsTheHandlerThenLaunchesWhileStillPressed)
{
    std::vector<std::string> events;
    const TacLabel* probed = nullptr;
    // Replaces the fixture's recorder, so this test looks at events and not at shell.requests.
    setShell(std::make_unique<PressedProbe>(probed, events));
    TacURLLabel* label = place<TacURLLabel>(10, 10, "example.com");
    probed = label;
    label->setURLInNewWindow(false);
    label->OnClick = [&](TObject* sender) {
        events.push_back(std::string("handler") + (sender == label && label->Pressed() ? " while pressed" : ""));
    };
    showWindow();

    // Press and release are sent as two events because the handler and the launch must both come
    // while Pressed() is still true, and the flag must be down once the release has been handled.
    send(label, QEvent::MouseButtonPress);
    send(label, QEvent::MouseButtonRelease);
    EXPECT_EQ(events, (std::vector<std::string>{"handler while pressed", "launch http://example.com while pressed"}));
    EXPECT_FALSE(label->Pressed());
    EXPECT_TRUE(errors.empty());
}

TEST_F(URLLabel, PressingMovingOffAndReleasingOpensNothing)
{
    TacURLLabel* label = place<TacURLLabel>(10, 10, "example.com");
    showWindow();
    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    // The x of -20 lies left of the label, so the release that follows happens outside it and must
    // not count as a click.
    QTest::mouseMove(label, QPoint(-20, 40));
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, QPoint(-20, 40));
    EXPECT_TRUE(shell.requests.empty());
    EXPECT_FALSE(label->Pressed());

    // A full click on the same label shows that the abandoned press left nothing behind: exactly
    // one request arrives, and it comes from this click.
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_EQ(shell.requests, (std::vector<Request>{{"open", "http://example.com", {}}}));
}

// The pixels of the label that are mostly of one colour channel.
struct Ink {
    int blue = 0, red = 0;
};
// Counts strongly coloured pixels only. Pure blue (0, 0, 255) adds to blue, while white fails
// because its red and green exceed 100. Blended edge pixels may count for neither, and none can
// count for both.
Ink inkOf(const QImage& picture, const QRect& area)
{
    Ink ink;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the
    // inclusive comparisons.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.blue() > 150 && c.red() < 100 && c.green() < 100)
                ++ink.blue;
            if (c.red() > 150 && c.blue() < 100 && c.green() < 100)
                ++ink.red;
        }
    return ink;
}

TEST_F(URLLabel, ThePointerOverTheLinkTurnsItRed)
{
    TacURLLabel* label = place<TacURLLabel>(10, 10, "www.example.com");
    // Bold and italic are set on the normal font only. The hover font keeps its plain underline,
    // which is what makes the two pixel counts differ later.
    label->Font().setStyle((1 << fsBold) | (1 << fsItalic) | kUnderline);
    showWindow();
    // geometry() is in the parent's coordinates, not the label's own, and is used to index the
    // picture.
    const QRect area = label->geometry();

    const Ink normal = inkOf(picture(), area);
    EXPECT_GT(normal.blue, 20);
    EXPECT_EQ(normal.red, 0);

    send(label, QEvent::Enter);
    EXPECT_TRUE(label->Hover());
    const Ink hover = inkOf(picture(), area);
    EXPECT_EQ(hover.blue, 0);
    EXPECT_GT(hover.red, 10);
    EXPECT_LT(hover.red, normal.blue);  // underline alone: thinner than the bold text

    // The blue count must return to exactly its first value, so the normal font has to come back
    // with its bold and italic, not just its colour.
    send(label, QEvent::Leave);
    EXPECT_EQ(inkOf(picture(), area).blue, normal.blue);
}

}  // namespace
