#include "setup/Unit1.h"

#include "archive/rules/ArchiveFiles.h"
#include "platform/files/PathJoin.h"
#include "platform/files/Error.h"
#include "setup/ArchiveRecord.h"

namespace setup {

TForm1* Form1 = nullptr;

TForm1::TForm1() : TForm("TForm1", ":/setupforms/setup/Unit1.form")
{
    field("Memo1", Memo1);
    field("DirectoryListBox1", DirectoryListBox1);
    handler("FormCreate", [this](TObject* s) { FormCreate(s); });
    handler("FormShow", [this](TObject* s) { FormShow(s); });
}

void TForm1::FormCreate(TObject*)
{
    const std::string folder = DirectoryListBox1->Directory();
    // Each value is one line of the file: a line break in the name would read back as another folder.
    if (folder.find_first_of("\r\n") != std::string::npos)
        throw Error("The current folder's name holds a line break and cannot be written in the configuration file");
    Memo1->Lines.Clear();
    Memo1->Lines.Add(joinPath(folder, kListPageFileName));
    Memo1->Lines.Add(folder);
    // A relative name: the file lies in the current folder.
    Memo1->Lines.SaveToFile(kConfigFileName);
    // The desktop menu's launcher opens the archive where the program ran last.
    recordArchiveFolder(folder);
    configurationWritten_ = true;
}

void TForm1::FormShow(TObject*) { Close(); }

}  // namespace setup
