/*
 * Presents the desktop's MIME associations and installed desktop entries as a read-only tree of
 * keys. A path that starts with a dot names a file extension and gives the id of its default
 * application; that id, used as the first name of another path, leads to the entry's name, icon,
 * location and commands. openKey picks the branch, and both branches rely on findDesktopEntry,
 * which searches the application folders in order. Association lists and entries are read afresh
 * at each lookup, so nothing parsed is shared between calls.
 */
#include "platform/desktop/XdgClassesRoot.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <algorithm>

#include "platform/files/Cp1251.h"
#include "platform/desktop/DesktopEntryExec.h"

namespace {

using Group = std::map<std::string, std::string>;
using KeyFile = std::map<std::string, Group>;

// Empty parts are kept, so the result has at least one element: "a;b;" gives a, b and an empty
// part, and an empty text gives one empty part. Lists that must not hold them go through nonEmpty.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The carriage return is cut as well, so lines ending in CR LF read the same as lines ending in
// LF.
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A desktop entry or a mimeapps.list: groups of key=value lines; comments, localised keys and repeated
// keys are left out.
KeyFile parseKeyFile(const std::string& text)
{
    KeyFile file;
    Group* group = nullptr;
    for (const std::string& raw : split(text, '\n')) {
        const std::string line = trimmed(raw);
        if (line.empty() || line[0] == '#')
            continue;
        // One character cannot be both brackets, so the line has at least two and the size below
        // cannot wrap around.
        if (line.front() == '[' && line.back() == ']') {
            // A group whose header appears twice goes on filling the same map. The pointer stays
            // good while other groups are added, because std::map does not move its elements.
            group = &file[line.substr(1, line.size() - 2)];
            continue;
        }
        const size_t equals = line.find('=');
        if (!group || equals == std::string::npos)
            continue;
        const std::string key = trimmed(line.substr(0, equals));
        if (key.find('[') != std::string::npos)
            continue;
        // emplace leaves an existing key alone, so the first value wins. Only the first equals
        // sign separates: Exec=app --x=1 has the value app --x=1.
        group->emplace(key, trimmed(line.substr(equals + 1)));
    }
    return file;
}

std::optional<KeyFile> readKeyFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    // A folder of this name counts as no file, just like a missing one.
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseKeyFile(file.readAll().toStdString());
}

const std::string* valueOf(const Group& group, const std::string& key)
{
    auto it = group.find(key);
    return it == group.end() ? nullptr : &it->second;
}

std::vector<std::string> nonEmpty(const std::vector<std::string>& items)
{
    std::vector<std::string> kept;
    for (const std::string& item : items)
        if (!item.empty())
            kept.push_back(item);
    return kept;
}

const char* const kEntryGroup = "Desktop Entry";

std::string actionGroup(const std::string& action) { return "Desktop Action " + action; }

}  // namespace

XdgClassesRoot::XdgClassesRoot(std::vector<std::string> mimeAppsLists, std::vector<std::string> applicationDirs)
    : mimeAppsLists_(std::move(mimeAppsLists)), applicationDirs_(std::move(applicationDirs))
{
}

// The order built here is the order of precedence, as defaultApplication takes the first match:
// config folders come before data folders. With XDG_CURRENT_DESKTOP set to X:GNOME, each folder
// gives x-mimeapps.list, gnome-mimeapps.list and mimeapps.list.
std::unique_ptr<XdgClassesRoot> XdgClassesRoot::fromEnvironment()
{
    // Each folder's lists of the current desktops come before its common one.
    const std::vector<std::string> desktops = nonEmpty(
        split(qEnvironmentVariable("XDG_CURRENT_DESKTOP").toLower().toStdString(), ':'));
    std::vector<std::string> lists, applications;
    auto addLists = [&](const std::string& dir) {
        for (const std::string& desktop : desktops)
            lists.push_back(dir + "/" + desktop + "-mimeapps.list");
        lists.push_back(dir + "/mimeapps.list");
    };
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        addLists(dir.toStdString());
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        addLists(dir.toStdString() + "/applications");
        applications.push_back(dir.toStdString() + "/applications");
    }
    return std::make_unique<XdgClassesRoot>(std::move(lists), std::move(applications));
}

std::optional<ClassesRoot::Key> XdgClassesRoot::openKey(const std::string& path) const
{
    std::string trimmedPath = path.starts_with('\\') ? path.substr(1) : path;
    if (trimmedPath.ends_with('\\'))
        trimmedPath.pop_back();
    const std::vector<std::string> names = split(trimmedPath, '\\');
    if (names.empty() || names.front().empty())
        return std::nullopt;
    if (names.front().starts_with('.')) {
        if (names.size() != 1)
            return std::nullopt;
        return fileTypeKey(names.front());
    }
    return classKey(names);
}

std::optional<ClassesRoot::Key> XdgClassesRoot::fileTypeKey(const std::string& fileType) const
{
    // Only the extension is matched; no file of this name has to exist.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fromAnsi("file" + fileType), QMimeDatabase::MatchExtension);
    // An unknown extension gives no key at all, while a known type without a usable application
    // gives an empty key at the end.
    if (!type.isValid() || type.isDefault())
        return std::nullopt;
    // Web pages open in the desktop's web browser, the handler of http addresses, which many desktops do not
    // make the default for HTML files (often an editor).
    std::vector<std::string> mimeTypes = {type.name().toStdString()};
    // Put in front so that it is tried first; the type's own default still serves when no http
    // handler is found.
    if (mimeTypes.front() == "text/html")
        mimeTypes.insert(mimeTypes.begin(), "x-scheme-handler/http");
    for (const std::string& mimeType : mimeTypes)
        if (std::string id = defaultApplication(mimeType); !id.empty())
            return Key{id, {}};
    return Key{};
}

// Goes down the path by its length: the entry, then one of its sub-keys, then a verb under shell,
// then the verb's command. The pointers taken from the entry are good until the method returns,
// and each Key gets its own strings.
std::optional<ClassesRoot::Key> XdgClassesRoot::classKey(const std::vector<std::string>& names) const
{
    const std::optional<DesktopEntry> entry = findDesktopEntry(names[0]);
    if (!entry)
        return std::nullopt;
    const Group* main = entry->group(kEntryGroup);
    const std::string* icon = valueOf(*main, "Icon");
    if (names.size() == 1) {
        const std::string* name = valueOf(*main, "Name");
        std::vector<std::string> subKeys = {"shell", "Location"};
        // The icon key is listed only when it can also be opened below, and lands between shell
        // and Location.
        if (icon)
            subKeys.insert(subKeys.begin() + 1, "DefaultIcon");
        return Key{name ? desktopEntryString(*name) : std::string(), subKeys};
    }
    if (names.size() == 2 && names[1] == "DefaultIcon" && icon)
        return Key{desktopEntryString(*icon), {}};
    if (names.size() == 2 && names[1] == "Location")
        return Key{entry->path, {}};
    if (names[1] != "shell")
        return std::nullopt;

    // The verbs: "open" for the entry's own command, then the actions that have a group of their own.
    std::vector<std::string> verbs;
    if (valueOf(*main, "Exec"))
        verbs.push_back("open");
    // An action called open is left out, since that verb already stands for the entry's own
    // command. Actions without a group are dropped too.
    if (const std::string* actions = valueOf(*main, "Actions"))
        for (const std::string& action : nonEmpty(split(*actions, ';')))
            if (action != "open" && entry->group(actionGroup(action)))
                verbs.push_back(action);
    if (names.size() == 2)
        return Key{{}, verbs};

    const std::string& verb = names[2];
    // Checking against the list keeps lookups in step with what the shell key shows: a verb that
    // is not listed there cannot be opened.
    if (std::find(verbs.begin(), verbs.end(), verb) == verbs.end())
        return std::nullopt;
    if (names.size() == 3)
        return Key{{}, {"command"}};
    if (names.size() != 4 || names[3] != "command")
        return std::nullopt;
    const Group* group = verb == "open" ? main : entry->group(actionGroup(verb));
    const std::string* exec = group ? valueOf(*group, "Exec") : nullptr;
    // An action group without an Exec still has a command key, with an empty value. Only string
    // escapes are resolved here; quotes and field codes stay in the text.
    return Key{exec ? desktopEntryString(*exec) : std::string(), {}};
}

std::string XdgClassesRoot::defaultApplication(const std::string& mimeType) const
{
    // The defaults of every list first, then their added associations, then the installed entries' cache;
    // an entry that is not installed is passed over.
    std::vector<std::pair<std::string, const char*>> sources;
    for (const char* section : {"Default Applications", "Added Associations"})
        for (const std::string& list : mimeAppsLists_)
            sources.emplace_back(list, section);
    for (const std::string& dir : applicationDirs_)
        sources.emplace_back(dir + "/mimeinfo.cache", "MIME Cache");

    // A source that lacks the type, or whose ids all fail the check, does not end the search. For
    // a.desktop;b.desktop with a.desktop not installed, a usable b.desktop is the result before
    // any later source is read.
    for (const auto& [path, section] : sources) {
        const std::optional<KeyFile> file = readKeyFile(path);
        if (!file)
            continue;
        auto group = file->find(section);
        if (group == file->end())
            continue;
        const std::string* ids = valueOf(group->second, mimeType);
        if (!ids)
            continue;
        // An entry that runs in a terminal cannot take an address from a window.
        for (const std::string& id : nonEmpty(split(*ids, ';')))
            if (const std::optional<DesktopEntry> entry = findDesktopEntry(id); entry && !entry->runsInTerminal())
                return id;
    }
    return {};
}

std::optional<XdgClassesRoot::DesktopEntry> XdgClassesRoot::findDesktopEntry(const std::string& id) const
{
    // Without a slash in the id, the file looked up lies directly in an application folder.
    if (id.empty() || id.find('/') != std::string::npos || !id.ends_with(".desktop"))
        return std::nullopt;
    for (const std::string& dir : applicationDirs_) {
        std::optional<KeyFile> file = readKeyFile(dir + "/" + id);
        if (!file)
            continue;
        // The first entry of an id hides the others, also when it is hidden itself.
        DesktopEntry entry{std::move(*file), dir + "/" + id};
        // Callers use this group without a null check, so an entry that lacks it is not handed
        // out.
        const Group* main = entry.group(kEntryGroup);
        if (!main)
            return std::nullopt;
        if (const std::string* hidden = valueOf(*main, "Hidden"); hidden && *hidden == "true")
            return std::nullopt;
        return entry;
    }
    return std::nullopt;
}

// Relies on the entry having its main group, which findDesktopEntry makes sure of. A missing
// Terminal key counts as false.
bool XdgClassesRoot::DesktopEntry::runsInTerminal() const
{
    const std::string* terminal = valueOf(*group(kEntryGroup), "Terminal");
    return terminal && *terminal == "true";
}

// The pointer leads into this entry's own map, so it must not outlive the entry.
const XdgClassesRoot::Group* XdgClassesRoot::DesktopEntry::group(const std::string& name) const
{
    auto it = groups.find(name);
    return it == groups.end() ? nullptr : &it->second;
}
