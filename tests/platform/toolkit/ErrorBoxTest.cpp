#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include "common/Requirements.h"
#include "common/Screenshot.h"
#include "common/TempFolder.h"
#include "platform/toolkit/Application.h"
#include "platform/files/Error.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/StdCtrls.h"

namespace {

TEST(FullStopRule, AddsAFullStopAfterCharactersAboveIt)
{
    const std::pair<std::string, std::string> cases[] = {
        {"File not found", "File not found."},
        {"I/O error 5", "I/O error 5."},
        {"Cannot create file /a/b (read only)", "Cannot create file /a/b (read only)"},
        {"Done.", "Done."},
        {"ends with a blank ", "ends with a blank "},
        {"", ""},
        {"\xCF\xF3\xF2\xFC", "\xCF\xF3\xF2\xFC."},  // windows-1251 letters
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(withFullStop(text), shown) << text;
}

class TBoxForm : public TForm {
public:
    explicit TBoxForm(const std::string& path) : TForm("TBoxForm", path)
    {
        field("Button1", Button1);
        handler("Button1Click", [this](TObject*) {
            ++clicks;
            throw Error("Broken handler");
        });
    }
    TBitBtn* Button1 = nullptr;
    int clicks = 0;
};

TEST(ErrorBox, AHandlerErrorReachesTheBoxAndTheProgramGoesOn)
{
    TempFolder folder;
    writeFile(folder.file("Box.form"),
              "object Form9: TBoxForm\n  object Button1: TBitBtn\n    Width = 75\n    Height = 25\n"
              "    OnClick = Button1Click\n  end\nend\n");
    TApplication application;
    application.setTitle("Darnvik Pelora Browser");
    std::vector<std::pair<std::string, std::string>> boxes;
    application.setErrorBox(
        [&](const std::string& caption, const std::string& text) { boxes.emplace_back(caption, text); });
    TBoxForm form(folder.file("Box.form"));
    form.loadDefinition();
    form.Show();
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    EXPECT_EQ(form.clicks, 2);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].first, "Darnvik Pelora Browser");
    EXPECT_EQ(boxes[0].second, "Broken handler.");
    // A call from the program lets the error reach its caller.
    EXPECT_THROW(form.Button1->Click(), Error);
}

// The box as the user meets it, looked at while it waits for its answer. With PELORA_SCREENSHOT_DIR set, run
// under Xvfb with a window manager, it is also saved as error-box.png with the title bar:
//   PELORA_SCREENSHOT_DIR=docs/screenshots QT_QPA_PLATFORM=xcb build/test_platform_toolkit --gtest_filter=ErrorBox.*
TEST(ErrorBox, IsWideEnoughForItsCaption)
{
    TApplication application;
    application.setTitle("Darnvik Pelora Browser");
    QString caption;
    int width = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        if (savingForPeople()) {
            EXPECT_TRUE(awaitOnScreen({box}));
        }
        caption = box->windowTitle();
        width = box->width();
        saveForPeople(shotOf({box}).toImage(), "error-box.png");
        box->accept();
    });
    application.ShowException(Error("File not found"));
    EXPECT_EQ(caption, QStringLiteral("Darnvik Pelora Browser"));
    // A title bar shows its caption in bold beside the window's icon and three buttons about as wide as
    // the bar is high.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const int buttons = 4 * QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    EXPECT_GE(width, QFontMetrics(titleFont).horizontalAdvance(caption) + buttons);
}

// A screen reader that skips short labels still reads a short error, from the box's description.
TEST(ErrorBox, TellsItsTextToAScreenReader)
{
    TApplication application;
    QString description;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        description = QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description);
        box->accept();
    });
    application.ShowException(Error("Invalid filename"));
    EXPECT_EQ(description, QStringLiteral("Invalid filename."));
}

// The toolkit's standard buttons take their texts from its Russian translations ("OK" stays as it is there).
TEST(StandardButtons, SpeakRussian)
{
    if (!russianTranslationsInstalled())
        GTEST_SKIP() << "needs the toolkit's Russian translations (qt6-translations-l10n)";
    TApplication application;
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Close);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().toStdString(), "Отмена");
    EXPECT_EQ(box.button(QMessageBox::Close)->text().toStdString(), "Закрыть");
    EXPECT_EQ(box.button(QMessageBox::Ok)->text().toStdString(), "OK");
}

}  // namespace
