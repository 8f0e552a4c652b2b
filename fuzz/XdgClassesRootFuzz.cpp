// The mimeapps.list and desktop-file reader against a plain reading of the key files: the class of ".html"
// is the first installed entry, not hidden and not run in a terminal, that the lists name for http
// addresses, then for HTML files; each entry's open command is its Exec with the string escapes resolved.
#include <QDir>
#include <map>
#include <sstream>

#include "FuzzInput.h"
#include "platform/desktop/DesktopEntryExec.h"
#include "platform/desktop/XdgClassesRoot.h"

namespace {

using Groups = std::map<std::string, std::map<std::string, std::string>>;

std::string stripped(const std::string& text)
{
    size_t first = 0, last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t' || text[first] == '\r'))
        ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t' || text[last - 1] == '\r'))
        --last;
    return text.substr(first, last - first);
}

// Groups of key=value lines; comments, localised and repeated keys left out, lines before a group too.
Groups modelKeyFile(const std::string& text)
{
    Groups groups;
    std::string group;
    bool inGroup = false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        line = stripped(line);
        if (line.empty() || line[0] == '#')
            continue;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            group = line.substr(1, line.size() - 2);
            groups[group];
            inGroup = true;
        } else if (const size_t equals = line.find('='); inGroup && equals != std::string::npos) {
            const std::string key = stripped(line.substr(0, equals));
            if (key.find('[') == std::string::npos && !groups[group].contains(key))
                groups[group][key] = stripped(line.substr(equals + 1));
        }
    }
    return groups;
}

const std::string* modelValue(const Groups& file, const std::string& group, const std::string& key)
{
    const auto g = file.find(group);
    if (g == file.end())
        return nullptr;
    const auto k = g->second.find(key);
    return k == g->second.end() ? nullptr : &k->second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        const std::string dir = scratchFile("xdg");
        QDir().mkpath(QString::fromStdString(dir + "/apps"));
        return dir;
    }();
    const std::vector<std::string> ids = {"a.desktop", "b.desktop"};
    // The input's parts between 0x01 bytes: the list, then the two entries.
    const std::string input = inputText(data, size);
    std::vector<std::string> parts;
    for (size_t start = 0; parts.size() < 3;) {
        const size_t end = std::min(input.find('\x01', start), input.size());
        parts.push_back(start <= input.size() ? input.substr(start, end - start) : std::string());
        start = end + 1;
    }
    writeScratch(folder + "/mimeapps.list", parts[0]);
    std::map<std::string, Groups> entries;
    for (size_t i = 0; i < ids.size(); ++i) {
        writeScratch(folder + "/apps/" + ids[i], parts[i + 1]);
        entries[ids[i]] = modelKeyFile(parts[i + 1]);
    }

    const Groups list = modelKeyFile(parts[0]);
    auto usable = [&](const std::string& id) {
        const auto entry = entries.find(id);
        if (entry == entries.end() || !entry->second.contains("Desktop Entry"))
            return false;
        const std::string* hidden = modelValue(entry->second, "Desktop Entry", "Hidden");
        const std::string* terminal = modelValue(entry->second, "Desktop Entry", "Terminal");
        return !(hidden && *hidden == "true") && !(terminal && *terminal == "true");
    };
    // The ids of a value are its parts between semicolons.
    auto firstUsable = [&](const std::string& value) {
        for (size_t start = 0; start <= value.size();) {
            const size_t end = std::min(value.find(';', start), value.size());
            const std::string id = value.substr(start, end - start);
            if (usable(id))
                return id;
            start = end + 1;
        }
        return std::string();
    };
    std::string expected;
    for (const char* type : {"x-scheme-handler/http", "text/html"})
        for (const char* section : {"Default Applications", "Added Associations"})
            if (const std::string* named = modelValue(list, section, type); named && expected.empty())
                expected = firstUsable(*named);

    const XdgClassesRoot root({folder + "/mimeapps.list"}, {folder + "/apps"});
    const std::optional<ClassesRoot::Key> html = root.openKey(".html");
    const std::string found = html ? html->value : std::string();
    if (found != expected)
        reportMismatch("the class of .html", expected, found);

    for (const std::string& id : ids) {
        const Groups& entry = entries[id];
        const std::string* hidden = modelValue(entry, "Desktop Entry", "Hidden");
        const bool shown = entry.contains("Desktop Entry") && !(hidden && *hidden == "true");
        const std::string* exec = modelValue(entry, "Desktop Entry", "Exec");
        const std::optional<ClassesRoot::Key> command = root.openKey(id + "\\shell\\open\\command");
        // Desktop entries are UTF-8 and their commands start as written: the bytes are kept.
        const std::string want = shown && exec ? desktopEntryString(*exec) : "";
        if (command.has_value() != (shown && exec != nullptr) || (command && command->value != want))
            reportMismatch("the open command", want, command ? command->value : "no key");
    }
    return 0;
}
