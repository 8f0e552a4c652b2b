#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <functional>
#include <memory>
#include <vector>

#include "browser/IBrowser.h"
#include "common/RealViewFixture.h"
#include "common/Wait.h"
#include "platform/web/PagePrinting.h"

namespace {

// A frameset of two frames, each with words of its own in windows-1251.
class RealViewPrinting : public RealView {
protected:
    void SetUp() override
    {
        RealView::SetUp();
        writeFile(folder.file("plrlst.htm"), "<html><frameset cols=\"150,*\"><frame src=\"left.htm\" name=\"left\">"
                                             "<frame src=\"right.htm\" name=\"main\"></frameset></html>\r\n");
        writeFile(folder.file("left.htm"), "<html><body>\xCD\xEE\xE2\xEE\xF1\xF2\xE8</body></html>\r\n");  // "Новости"
        writeFile(folder.file("right.htm"), "<html><body>Cover of the week</body></html>\r\n");
        Form1->Show();
        waitForPage();
        ASSERT_TRUE(waitFor([&] { return evaluate("frames['main'].document.readyState").toString() == "complete"; }));
    }

    // Answers the next modal dialog of the class once it shows; answered tells when one did. Another modal
    // window, or none within the time allowed, is a failure, and is closed so that the test goes on.
    template <class Dialog>
    void answerNextDialog(std::function<void(Dialog&)> answer, int milliseconds = 20000)
    {
        auto* poll = new QTimer(Form1);
        poll->setInterval(20);
        auto since = std::make_shared<QElapsedTimer>();
        since->start();
        QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, since, milliseconds, this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<Dialog*>(modal)) {
                poll->deleteLater();
                answered = true;
                answer(*dialog);
            } else if (modal) {
                poll->deleteLater();
                ADD_FAILURE() << "a " << modal->metaObject()->className() << " \"" << modal->windowTitle().toStdString()
                              << "\" showed instead of a " << Dialog::staticMetaObject.className();
                modal->close();
            } else if (since->elapsed() > milliseconds) {
                poll->deleteLater();
                ADD_FAILURE() << "no " << Dialog::staticMetaObject.className() << " showed in " << milliseconds
                              << " ms";
            }
        });
        poll->start();
    }

    void saveAsPdf(const std::string& path)
    {
        answerNextDialog<QFileDialog>([path](QFileDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle().toStdString(), "Сохранить как PDF");
            // As the reader types the whole path over the name offered.
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromStdString(path));
            QMetaObject::invokeMethod(&dialog, "accept");
        });
        QTest::keyClick(pageWidget(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(answered);
    }

    static QString textOfPdf(const std::string& path)
    {
        QProcess pdftotext;
        pdftotext.start("pdftotext", {QString::fromStdString(path), "-"});
        if (!pdftotext.waitForFinished(10000) || pdftotext.exitCode() != 0)
            return {};
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }

    bool answered = false;
};

TEST_F(RealViewPrinting, CtrlSSavesThePageWithItsFramesAsPdf)
{
    const std::string pdf = folder.file("saved.pdf");
    saveAsPdf(pdf);
    QString text;
    EXPECT_TRUE(waitFor([&] { return (text = textOfPdf(pdf)).contains("Cover of the week"); }, 20000));
    EXPECT_TRUE(text.contains(QString::fromUtf8("Новости"))) << text.toStdString();
    expectState(3, 0, true, false);
    EXPECT_TRUE(errors.empty());
}

TEST_F(RealViewPrinting, APdfThatCannotBeWrittenIsReported)
{
    saveAsPdf("/proc/pelora.pdf");
    ASSERT_TRUE(waitFor([&] { return !errors.empty(); }, 20000));
    EXPECT_EQ(errors[0].text, "Cannot create file /proc/pelora.pdf.");
}

// The engine gives an empty PDF when it could not make one.
TEST_F(RealViewPrinting, AnEmptyPdfIsReportedAndNoFileMade)
{
    const std::string pdf = folder.file("empty.pdf");
    savePdf(QString::fromStdString(pdf), QByteArray());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "Cannot create file " + pdf + ".");
    EXPECT_FALSE(fileExists(pdf));
}

TEST_F(RealViewPrinting, CtrlPOpensThePrintDialogAndCancelPrintsNothing)
{
    std::vector<bool> jobs;
    QObject watch;
    QObject::connect(engineView(), &QWebEngineView::printFinished, &watch,
                     [&](bool printed) { jobs.push_back(printed); });
    answerNextDialog<QPrintDialog>([](QPrintDialog& dialog) { dialog.reject(); });
    QTest::keyClick(pageWidget(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(answered);

    // The view prints one job at a time: a job the cancel started would end, and say how, before a print
    // to a file after it.
    answered = false;
    // As a window manager gives the window back its focus once the dialog is gone.
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    answerNextDialog<QPrintDialog>([path = folder.file("printed.pdf")](QPrintDialog& dialog) {
        // Printing to a file comes after the system's printers.
        auto* printers = dialog.findChild<QComboBox*>("printers");
        auto* name = dialog.findChild<QLineEdit*>("filename");
        if (!printers || !name) {
            ADD_FAILURE() << "no printer or file name in the print dialog";
            return dialog.reject();
        }
        printers->setCurrentIndex(printers->count() - 1);
        name->setText(QString::fromStdString(path));
        dialog.accept();
    });
    QTest::keyClick(pageWidget(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(answered);
    ASSERT_TRUE(waitFor([&] { return !jobs.empty(); }, 20000));
    EXPECT_EQ(jobs, std::vector<bool>{true});
    EXPECT_TRUE(errors.empty());
}

}  // namespace
