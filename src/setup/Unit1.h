#pragma once
#include "platform/toolkit/FileCtrl.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/StdCtrls.h"

// The setup program's own names, apart from the browser program's windows of the same names.
namespace setup {

// The setup program's window: on creation it writes the configuration file that makes the current folder
// the archive folder, and notes the folder for the desktop menu's launcher; on show it closes, which ends
// the program.
class TForm1 : public TForm {
    Q_OBJECT
public:
    TForm1();

    TMemo* Memo1 = nullptr;
    TDirectoryListBox* DirectoryListBox1 = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);

    // False until the configuration file has been written and its folder noted.
    bool configurationWritten() const { return configurationWritten_; }

private:
    bool configurationWritten_ = false;
};

extern TForm1* Form1;

}  // namespace setup
