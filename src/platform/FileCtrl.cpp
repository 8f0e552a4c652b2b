#include "platform/FileCtrl.h"

#include <QFile>
#include <cerrno>
#include <unistd.h>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "platform/TextFile.h"


std::string currentFolder()
{
    std::vector<char> buffer(4096);
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) throw Error(ioErrorText(errno));
        buffer.resize(buffer.size() * 2);
    }
    return toAnsi(QFile::decodeName(buffer.data()));
}

TDirectoryListBox::TDirectoryListBox(TComponent* owner) : TControl(owner), directory_(currentFolder()) {}

const ClassInfo& TDirectoryListBox::classInfo() const
{
    static const ClassInfo info{
        "TDirectoryListBox",
        &TControl::staticClassInfo(),
        {prop::integer<TDirectoryListBox, int>("ItemHeight", &TDirectoryListBox::ItemHeight, &TDirectoryListBox::setItemHeight, 16)}};
    return info;
}
