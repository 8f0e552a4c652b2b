#include <gtest/gtest.h>

#include "archive/Clearb.h"
#include "browser/About.h"
#include "browser/IBrowser.h"
#include "common/BrowserFixture.h"

namespace {

class AboutWindow : public BrowserFixture {
protected:
    void SetUp() override { writeConfiguration(); }
};

TEST_F(AboutWindow, AutoSizedWindowsKeepTheirClientSize)
{
    startAndLoad();
    for (TForm* form : {static_cast<TForm*>(Form6), static_cast<TForm*>(Form3)}) {
        SCOPED_TRACE(form->windowTitle().toStdString());
        form->Show();
        const QSize client(form->ClientWidth(), form->ClientHeight());
        form->resize(client.width() + 120, client.height() + 80);  // as a window manager or the user would
        EXPECT_EQ(QSize(form->ClientWidth(), form->ClientHeight()), client);
        EXPECT_EQ(form->minimumSize(), form->maximumSize());
        form->Hide();
    }
    EXPECT_EQ(Form6->ClientWidth(), 185);
    EXPECT_EQ(Form6->ClientHeight(), 249);
}

}  // namespace
