#pragma once
#include <string>

#include "browser/Configuration.h"
#include "platform/toolkit/ExtCtrls.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Menus.h"
#include "platform/toolkit/StdCtrls.h"
#include "platform/web/WebBrowser.h"

// The main window: the HTML view, the hidden archive folder field, Back, Forward, return to the archive,
// the emblem and the menu of archive commands.
class TForm1 : public TForm {
    Q_OBJECT
public:
    TForm1();

    TWebBrowser* WebBrowser1 = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* PeloraBrowser1 = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* N2 = nullptr;
    TMenuItem* N3 = nullptr;
    TMenuItem* N4 = nullptr;
    TMenuItem* N5 = nullptr;
    TMenuItem* N7 = nullptr;
    TMenuItem* N8 = nullptr;
    TMenuItem* N9 = nullptr;
    TMenuItem* N10 = nullptr;
    TMenuItem* N11 = nullptr;
    TEdit* Edit1 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;
    TBitBtn* BitBtn3 = nullptr;
    TImage* Image1 = nullptr;
    TMenuItem* N6 = nullptr;
    TMenuItem* N12 = nullptr;

    void FormShow(TObject* Sender);
    void N5Click(TObject* Sender);
    void N2Click(TObject* Sender);
    void BitBtn1Click(TObject* Sender);
    void WebBrowser1BeforeNavigate2(TObject* Sender);
    void WebBrowser1NavigateComplete2(TObject* Sender);
    void BitBtn2Click(TObject* Sender);
    void FormResize(TObject* Sender);
    void N4Click(TObject* Sender);
    void N11Click(TObject* Sender);
    void BitBtn3Click(TObject* Sender);
    void N7Click(TObject* Sender);
    void WebBrowser1DownloadComplete(TObject* Sender);
    void N10Click(TObject* Sender);
    void N12Click(TObject* Sender);

    // The module values of the last configuration read.
    const Configuration& configuration() const { return configuration_; }

protected:
    // The view's own keys and buttons, and the room of docked windows, beside what the definition binds.
    void Loaded() override;

private:
    // Reads the configuration file from the archive folder of the previous read; Edit1 gets the new folder.
    void readConfigurationFile();
    void openStartPage();
    static void pressIfEnabled(TBitBtn& button);

    Configuration configuration_;
};

extern TForm1* Form1;
