#include "platform/desktop/Shell.h"

#include <QProcess>
#include <QStringList>

#include "platform/files/Cp1251.h"
#include "platform/desktop/XdgClassesRoot.h"

namespace {

// xdg-open hands an address to the default handler of its scheme: the browser, the mail program.
class DesktopShell : public ShellLauncher {
public:
    void openAddress(const std::string& address) override
    {
        startProgram("xdg-open", {fromAnsi(address).toStdString()});
    }

    bool startProgram(const std::string& program, const std::vector<std::string>& arguments) override
    {
        QStringList list;
        for (const std::string& argument : arguments)
            list << QString::fromStdString(argument);
        return QProcess::startDetached(QString::fromStdString(program), list);
    }
};

std::unique_ptr<ShellLauncher>& installedShell()
{
    static std::unique_ptr<ShellLauncher> shell;
    return shell;
}

std::unique_ptr<ClassesRoot>& installedClassesRoot()
{
    static std::unique_ptr<ClassesRoot> root;
    return root;
}

}  // namespace

ShellLauncher& Shell()
{
    auto& shell = installedShell();
    if (!shell)
        shell = std::make_unique<DesktopShell>();
    return *shell;
}

void setShell(std::unique_ptr<ShellLauncher> shell) { installedShell() = std::move(shell); }

const ClassesRoot& classesRoot()
{
    // Its files are read at every lookup, so a default changed while the program runs is seen.
    auto& root = installedClassesRoot();
    if (!root)
        root = XdgClassesRoot::fromEnvironment();
    return *root;
}

void setClassesRoot(std::unique_ptr<ClassesRoot> root) { installedClassesRoot() = std::move(root); }
