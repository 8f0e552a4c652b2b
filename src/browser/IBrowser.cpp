/*
 * Runs the main window: binds the form's components and events, reads the archive's configuration,
 * opens its start page and steers the view. Back and Forward depend on the two counters in
 * Navigation: WebBrowser1BeforeNavigate2 counts the navigations announced, the click handlers
 * correct the counts for their own steps, and applyBackRule and applyForwardRule turn them into
 * button states. readConfigurationFile must run before openStartPage, which takes its address from
 * configuration_.
 */
#include "browser/IBrowser.h"

#include <algorithm>

#include "archive/Add.h"
#include "archive/Clearb.h"
#include "archive/rules/ArchiveFiles.h"
#include "browser/About.h"
#include "browser/Navigation.h"
#include "browser/ServedArchive.h"
#include "browser/ViewZoom.h"
#include "platform/files/PathJoin.h"
#include "platform/web/LocalPages.h"
#include "search/Finder.h"

TForm1* Form1 = nullptr;

TForm1::TForm1() : TForm("TForm1", ":/forms/browser/IBrowser.form")
{
    field("WebBrowser1", WebBrowser1);
    field("MainMenu1", MainMenu1);
    field("PeloraBrowser1", PeloraBrowser1);
    field("N1", N1);
    field("N2", N2);
    field("N3", N3);
    field("N4", N4);
    field("N5", N5);
    field("N7", N7);
    field("N8", N8);
    field("N9", N9);
    field("N10", N10);
    field("N11", N11);
    field("Edit1", Edit1);
    field("BitBtn1", BitBtn1);
    field("BitBtn2", BitBtn2);
    field("BitBtn3", BitBtn3);
    field("Image1", Image1);
    field("N6", N6);
    field("N12", N12);
    handler("FormShow", [this](TObject* s) { FormShow(s); });
    handler("N5Click", [this](TObject* s) { N5Click(s); });
    handler("N2Click", [this](TObject* s) { N2Click(s); });
    handler("BitBtn1Click", [this](TObject* s) { BitBtn1Click(s); });
    handler("WebBrowser1BeforeNavigate2", [this](TObject* s) { WebBrowser1BeforeNavigate2(s); });
    handler("WebBrowser1NavigateComplete2", [this](TObject* s) { WebBrowser1NavigateComplete2(s); });
    handler("BitBtn2Click", [this](TObject* s) { BitBtn2Click(s); });
    handler("FormResize", [this](TObject* s) { FormResize(s); });
    handler("N4Click", [this](TObject* s) { N4Click(s); });
    handler("N11Click", [this](TObject* s) { N11Click(s); });
    handler("BitBtn3Click", [this](TObject* s) { BitBtn3Click(s); });
    handler("N7Click", [this](TObject* s) { N7Click(s); });
    handler("WebBrowser1DownloadComplete", [this](TObject* s) { WebBrowser1DownloadComplete(s); });
    handler("N10Click", [this](TObject* s) { N10Click(s); });
    handler("N12Click", [this](TObject* s) { N12Click(s); });
}

void TForm1::Loaded()
{
    TForm::Loaded();
    // Windows docked here take their room from the view, never from the buttons below it.
    setDockRoom(WebBrowser1);
    // The view's Back and Forward keys and mouse buttons are the buttons, and nothing while one is disabled.
    WebBrowser1->OnGoBackRequest = [this](TObject*) { pressIfEnabled(*BitBtn1); };
    WebBrowser1->OnGoForwardRequest = [this](TObject*) { pressIfEnabled(*BitBtn2); };
    // The view serves the archive of the configuration last read, and nothing else of the disk.
    setServedFolders([this]() -> const ServedFolders& { return servedArchive(configuration_); });
    // The reader's zoom holds from one run to the next.
    WebBrowser1->setZoom(keptZoom());
    WebBrowser1->OnZoomChange = [this](TObject*) { keepZoom(WebBrowser1->Zoom()); };
}

void TForm1::pressIfEnabled(TBitBtn& button)
{
    // The click handlers change the counters without testing anything, so the button's state is
    // tested before the click is passed on.
    if (button.isEnabled())
        button.Click();
}

void TForm1::readConfigurationFile()
{
    // The path is built from the old folder before the call replaces it. If reading throws, Edit1
    // keeps its text and the callers do not go on to openStartPage.
    readConfiguration(joinPath(configuration_.archiveFolder, kConfigFileName), configuration_);
    Edit1->setText(configuration_.archiveFolder);
}

void TForm1::openStartPage() { WebBrowser1->Navigate(configuration_.startPage); }

void TForm1::FormShow(TObject*)
{
    readConfigurationFile();
    openStartPage();
    applyBackRule(*BitBtn1);
    applyForwardRule(*BitBtn2);
}

void TForm1::BitBtn3Click(TObject*)
{
    readConfigurationFile();
    openStartPage();
    // At zero both rules disable their buttons, and Back waits until two navigations have been
    // counted.
    Navigation.historyDepth = 0;
    Navigation.forwardAllowance = 0;
    applyBackRule(*BitBtn1);
    applyForwardRule(*BitBtn2);
}

void TForm1::N5Click(TObject* Sender) { BitBtn3Click(Sender); }

void TForm1::BitBtn1Click(TObject*)
{
    WebBrowser1->GoBack();
    // The step back is itself counted when WebBrowser1BeforeNavigate2 announces it, so 2 is taken
    // off for a net loss of 1: depth 3 becomes 1, then 2. In the same way the forward allowance
    // gains 2 and loses 1.
    Navigation.historyDepth = wrappingAdd(Navigation.historyDepth, -2);
    Navigation.forwardAllowance = wrappingAdd(Navigation.forwardAllowance, 2);
    applyForwardRule(*BitBtn2);
    if (Navigation.historyDepth < 2)
        BitBtn1->setEnabled(false);
}

void TForm1::BitBtn2Click(TObject*)
{
    WebBrowser1->GoForward();
    // Forward is good for one step: it stays disabled until another step back raises the
    // allowance.
    Navigation.forwardAllowance = 0;
    applyForwardRule(*BitBtn2);
}

void TForm1::WebBrowser1BeforeNavigate2(TObject*)
{
    Navigation.historyDepth = wrappingAdd(Navigation.historyDepth, 1);
    Navigation.forwardAllowance = wrappingAdd(Navigation.forwardAllowance, -1);
    applyBackRule(*BitBtn1);
}

void TForm1::WebBrowser1NavigateComplete2(TObject*)
{
    applyBackRule(*BitBtn1);
    applyForwardRule(*BitBtn2);
}

// The button is left as it is, so Forward stays usable after a step back has loaded. The next
// ordinary navigation takes the allowance from 0 to -1, and WebBrowser1NavigateComplete2 then
// disables it.
void TForm1::WebBrowser1DownloadComplete(TObject*) { Navigation.forwardAllowance = 0; }

// Keeps the controls at fixed distances from the window's edges: at a height of 700 the view is
// 617 high, the buttons' top is 624 and the image's 620.
void TForm1::FormResize(TObject*)
{
    // Sizes below zero are kept at zero when the window is made very small.
    WebBrowser1->setWidth(std::max(0, Width() - 8));
    WebBrowser1->setHeight(std::max(0, Height() - 83));
    for (TBitBtn* button : {BitBtn1, BitBtn2, BitBtn3})
        button->setTop(Height() - 76);
    Image1->setTop(Height() - 80);
    Image1->setLeft(Width() - 50);
}

void TForm1::N2Click(TObject*)
{
    Form2->Show();
    Hide();
}

void TForm1::N4Click(TObject*) { Form3->ShowModal(); }
void TForm1::N7Click(TObject*) { Form4->Show(); }
void TForm1::N10Click(TObject*) { Form6->ShowModal(); }
void TForm1::N11Click(TObject*) { Close(); }

void TForm1::N12Click(TObject*)
{
    WebBrowser1->Navigate(joinPath(Edit1->Text(), kSearchPageFileName));
    // Cancels what WebBrowser1BeforeNavigate2 counts for this page, so that opening the search
    // page leaves both counters where they were.
    Navigation.forwardAllowance = wrappingAdd(Navigation.forwardAllowance, 1);
    Navigation.historyDepth = wrappingAdd(Navigation.historyDepth, -1);
    applyBackRule(*BitBtn1);
    applyForwardRule(*BitBtn2);
    Form4->Close();
}
