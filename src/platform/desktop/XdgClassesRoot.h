#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/Shell.h"

// The file-type classes of the desktop's own data. A file type ".ext" has as its value the desktop entry of
// the default application of its MIME type (mimeapps.list, else mimeinfo.cache; for ".html" the web
// browser, the default for http addresses, comes first; entries that run in a terminal are passed over);
// that desktop entry is the class, its Exec is the command of the verb "open" and its desktop actions are
// the other verbs:
//   .html                                -> "browser.desktop"
//   browser.desktop                      -> the entry's Name; sub-keys "shell", "DefaultIcon", "Location"
//   browser.desktop\DefaultIcon          -> the entry's Icon (no such key without one)
//   browser.desktop\Location             -> the path of the entry's file
//   browser.desktop\shell                -> sub-keys "open", then the actions in their listed order
//   browser.desktop\shell\<verb>\command -> the Exec of the entry or of that action
// Names and values are the UTF-8 text of the desktop's files. Only reads; every file is opened, read and
// closed within one lookup.
class XdgClassesRoot : public ClassesRoot {
public:
    // mimeAppsLists: the mimeapps.list files, the one that wins first; applicationDirs: the folders that
    // hold desktop entries, likewise.
    XdgClassesRoot(std::vector<std::string> mimeAppsLists, std::vector<std::string> applicationDirs);
    // The lists and folders that the XDG variables of the environment name.
    static std::unique_ptr<XdgClassesRoot> fromEnvironment();

    std::optional<Key> openKey(const std::string& path) const override;

private:
    using Group = std::map<std::string, std::string>;
    struct DesktopEntry {
        std::map<std::string, Group> groups;
        std::string path;
        const Group* group(const std::string& name) const;
        bool runsInTerminal() const;
    };

    std::optional<Key> fileTypeKey(const std::string& fileType) const;
    std::optional<Key> classKey(const std::vector<std::string>& names) const;
    std::string defaultApplication(const std::string& mimeType) const;
    std::optional<DesktopEntry> findDesktopEntry(const std::string& id) const;

    std::vector<std::string> mimeAppsLists_;
    std::vector<std::string> applicationDirs_;
};
