/*
 * Takes the process's current folder once, when the list is created, and keeps either its name or
 * the error.
 */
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
    // ERANGE means that the path did not fit: the buffer is doubled, from 4096 to 8192 and on, and
    // the call repeated. Any other failure is raised.
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) throw Error(ioErrorText(errno));
        buffer.resize(buffer.size() * 2);
    }
    const QString name = QFile::decodeName(buffer.data());
    // A name written with "?" in place of a character would name another folder.
    if (!isAnsiRepresentable(name)) throw Error("The current folder's name cannot be written in the system code page");
    return toAnsi(name);
}

TDirectoryListBox::TDirectoryListBox(TComponent* owner) : TControl(owner)
{
    // The error is kept as text, so that the control can still be created; it is raised when
    // Directory is asked for.
    try {
        directory_ = currentFolder();
    } catch (const Error& e) {
        error_ = e.what();
    }
}

const std::string& TDirectoryListBox::Directory() const
{
    if (!error_.empty()) throw Error(error_);
    return directory_;
}

const ClassInfo& TDirectoryListBox::classInfo() const
{
    static const ClassInfo info{
        "TDirectoryListBox",
        &TControl::staticClassInfo(),
        {prop::integer<TDirectoryListBox, int>("ItemHeight", &TDirectoryListBox::ItemHeight, &TDirectoryListBox::setItemHeight, 16)}};
    return info;
}
