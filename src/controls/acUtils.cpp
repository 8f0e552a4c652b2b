/*
 * Converts 32-bit values to and from hexadecimal and binary digit text, and opens web addresses
 * and mail messages through the desktop. Formatting joins bytes into words and words into 32 bits,
 * then strips leading zeros; parsing adds weighted digits from the right. For a new window,
 * OpenWebAddress tries the program registered for ".html": GetShellOpenCommand finds the command
 * in the classes root, and startBrowser starts it with the address filled in. Otherwise, or when
 * that fails, the desktop's opener gets the address.
 */
#include "controls/acUtils.h"

#include <algorithm>
#include <optional>

#include "platform/files/AsciiCase.h"
#include "platform/files/Cp1251.h"
#include "platform/desktop/DesktopEntryExec.h"

namespace {

const char HexDigits[] = "0123456789ABCDEF";

std::string withoutLeadingZeros(std::string text)
{
    const size_t firstKept = text.find_first_not_of('0');
    // All zeros keep one digit: "00000000" loses seven characters and leaves "0", while "000000FF"
    // is cut at index 6 to "FF".
    text.erase(0, firstKept == std::string::npos ? text.size() - 1 : firstKept);
    return text;
}

// Any character counts: up to "9" by its code - 48, above it by its code - 55 (unsigned, wrapping).
uint32_t hexDigitValue(char character)
{
    const uint32_t code = static_cast<unsigned char>(character);
    // Lower-case letters need their own case: 'a' is 97, and 97 - 55 would give 42 instead of 10.
    // Characters that are no digits get a value too, such as 16 for 'G' (71 - 55).
    if (code >= 'a' && code <= 'f')
        return code - 'a' + 10;
    return code <= '9' ? code - 48u : code - 55u;
}

uint32_t lowWord(int32_t value) { return static_cast<uint32_t>(value) & 0xFFFFu; }
// Made unsigned before the shift, so that a negative value brings in zeros from the left and not
// its sign.
uint32_t highWord(int32_t value) { return static_cast<uint32_t>(value) >> 16; }

}  // namespace

std::string ByteToHex(uint8_t value) { return {HexDigits[value >> 4], HexDigits[value & 0x0F]}; }

std::string WordToHex(uint16_t value)
{
    return ByteToHex(static_cast<uint8_t>(value >> 8)) + ByteToHex(static_cast<uint8_t>(value & 0xFF));
}

std::string DWordToHex(int32_t value)
{
    return withoutLeadingZeros(WordToHex(static_cast<uint16_t>(highWord(value))) +
                               WordToHex(static_cast<uint16_t>(lowWord(value))));
}

int32_t HexToInt(const std::string& text)
{
    uint32_t result = 0;
    uint32_t weight = 1;
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        // "1F" gives 15 * 1 + 1 * 16 = 31. After eight characters the weight has wrapped to 0, so
        // characters further left add nothing.
        result += hexDigitValue(*it) * weight;
        weight *= 16u;
    }
    return static_cast<int32_t>(result);
}

std::string ByteToBin(uint8_t value)
{
    std::string text(8, '0');
    // Bit 0 is the last character: 5 has bits 0 and 2 set and gives "00000101".
    for (int bit = 0; bit < 8; ++bit)
        if (value & (1u << bit))
            text[7 - bit] = '1';
    return text;
}

std::string WordToBin(uint16_t value)
{
    return ByteToBin(static_cast<uint8_t>(value >> 8)) + ByteToBin(static_cast<uint8_t>(value & 0xFF));
}

std::string DWordToBin(int32_t value)
{
    return withoutLeadingZeros(WordToBin(static_cast<uint16_t>(highWord(value))) +
                               WordToBin(static_cast<uint16_t>(lowWord(value))));
}

int32_t BinToInt(const std::string& text)
{
    uint32_t result = 0;
    uint32_t weight = 1;
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        if (*it == '1')
            result += weight;
        weight <<= 1;
    }
    return static_cast<int32_t>(result);
}

namespace {

// Compared as unsigned; as a signed char, codes from 128 up would be negative and count as blank.
bool isBlank(char character) { return static_cast<unsigned char>(character) <= ' '; }

// Without leading and trailing spaces and control characters.
std::string trimmed(const std::string& text)
{
    size_t first = 0, last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// A file name's extension starts at the last ".", unless a folder or drive separator comes after it.
std::string extensionOf(const std::string& path)
{
    // In "C:\a.b\view" the last of the three characters is a backslash, so the result is empty;
    // "view.exe" gives ".exe", with its dot.
    const size_t delimiter = path.find_last_of(".\\:");
    return delimiter != std::string::npos && path[delimiter] == '.' ? path.substr(delimiter) : std::string();
}

std::string asciiUpper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

void eraseFirst(std::string& text, char character, int times)
{
    for (int i = 0; i < times; ++i)
        if (const size_t at = text.find(character); at != std::string::npos)
            text.erase(at, 1);
}

// An unquoted command: the program runs up to the first option or placeholder, unless that would cut a
// folder name of a program whose file name has an extension.
CommandLine splitUnquoted(const std::string& command)
{
    CommandLine line{command, {}};
    const bool commandHasExtension = !extensionOf(command).empty();
    // Tried in this order until one fills the parameters. "C:\app\view.exe /n %1" has no " -", is
    // cut at " /" and yields "C:\app\view.exe" and " /n %1"; SplitCommandLine trims the space
    // afterwards.
    for (const std::string separator : {" -", " /", " \\", ",", " %"}) {
        if (!line.parameters.empty())
            break;
        SplitText split = SplitAtSeparator(separator, line.program, separator != ",");
        // The cut at " -" in "C:\My -App\view.exe" would leave "C:\My", which has no extension, so
        // it is skipped.
        if (commandHasExtension && extensionOf(split.left).empty())
            continue;
        line = {split.left, split.right};
    }
    // The library runner's program is its path, the library and the entry point; the argument follows.
    if (asciiUpper(extensionOf(line.program)) == ".DLL" &&
        asciiUpper(line.program).find("RUNDLL") != std::string::npos) {
        // The whole command is cut again, at the first space after its last folder or drive
        // separator, so that spaces in folder names do not count. "rundll32.exe
        // C:\lib\shell.dll,Open %1" gives "rundll32.exe C:\lib\shell.dll,Open" and "%1".
        const size_t folderEnd = command.find_last_of("\\:");
        const size_t nameStart = folderEnd == std::string::npos ? 0 : folderEnd + 1;
        const size_t space = command.find(' ', nameStart);
        line.program = command.substr(0, space);
        line.parameters = space == std::string::npos ? std::string() : command.substr(space + 1);
    }
    return line;
}

}  // namespace

SplitText SplitAtSeparator(const std::string& separator, const std::string& text, bool keepSeparator)
{
    const size_t at = separator.empty() ? std::string::npos : text.find(separator);
    if (at == std::string::npos)
        return {text, {}};
    return {text.substr(0, at), (keepSeparator ? separator : std::string()) + text.substr(at + separator.size())};
}

CommandLine SplitCommandLine(const std::string& command)
{
    std::string text = trimmed(command);
    if (text.empty())
        return {};
    const size_t firstQuote = text.find('"');
    if (firstQuote != std::string::npos)
        text.erase(firstQuote, 1);
    // Searched after the first quote was erased, so the index fits the shortened text.
    const size_t secondQuote = firstQuote == std::string::npos ? std::string::npos : text.find('"', firstQuote);

    CommandLine line;
    if (secondQuote == std::string::npos) {
        line = splitUnquoted(text);
    } else if (text.erase(secondQuote, 1); firstQuote == 0) {
        // The condition above has erased the closing quote too, for this branch and the last one.
        // The command "C:\My App\v.exe" "%1" has secondQuote at 15, which gives C:\My App\v.exe as
        // the program; the parameters then lose their own pair of quotes and become %1.
        line.program = text.substr(0, secondQuote);
        // The character after the closing quote is the separating space.
        line.parameters = secondQuote < text.size() ? trimmed(text.substr(secondQuote + 1)) : std::string();
        eraseFirst(line.parameters, '"', 2);
    } else {
        // The quotes stand around a later part: view.exe "%1" is cut at index 9, and the space
        // left at the end of the program is dropped.
        line.parameters = text.substr(firstQuote);
        line.program = text.substr(0, firstQuote);
        if (!line.program.empty())
            line.program.pop_back();
    }
    return {trimmed(line.program), trimmed(line.parameters)};
}

namespace {

// The command of the "open" verb, or of the verb that stands in for it, of the file type's class.
std::optional<RegisteredCommand> shellOpenCommand(const std::string& fileType, const ClassesRoot& root)
{
    if (fileType.empty() || fileType == ".")
        return std::nullopt;
    // The type's key holds the name of its class: ".html" with the value "htmlfile" leads to
    // "\htmlfile" and on to "\htmlfile\shell\open\command".
    const std::optional<ClassesRoot::Key> typeKey = root.openKey(fileType);
    if (!typeKey || typeKey->value.empty())
        return std::nullopt;
    const std::string classPath = "\\" + typeKey->value;
    if (!root.openKey(classPath))
        return std::nullopt;
    const std::string shellPath = classPath + "\\shell";
    auto commandOf = [&](const std::string& verb) {
        const std::optional<ClassesRoot::Key> key = root.openKey(shellPath + "\\" + verb + "\\command");
        return key ? key->value : std::string();
    };

    std::string command;
    if (const std::optional<ClassesRoot::Key> open = root.openKey(shellPath + "\\open\\command")) {
        command = open->value;
    } else if (const std::optional<ClassesRoot::Key> shell = root.openKey(shellPath)) {
        const std::vector<std::string>& verbs = shell->subKeys;
        // Without an "open" command key, the first verb with "open" anywhere in its name is taken,
        // even if its command is empty. Only when no name contains it does the first verb with a
        // non-empty command count.
        auto opening = std::find_if(verbs.begin(), verbs.end(), [](const std::string& verb) {
            return asciiLower(verb).find("open") != std::string::npos;
        });
        if (opening != verbs.end()) {
            command = commandOf(*opening);
        } else {
            for (auto verb = verbs.begin(); verb != verbs.end() && command.empty(); ++verb)
                command = commandOf(*verb);
        }
    }
    // A class without a usable command still gives a result, so the command may be empty here.
    return RegisteredCommand{classPath, command};
}

std::string valueOf(const ClassesRoot& root, const std::string& path)
{
    const std::optional<ClassesRoot::Key> key = root.openKey(path);
    return key ? key->value : std::string();
}

// The registered browser started with the address by the desktop-entry rules of its command, all in UTF-8
// but the address, which is 8-bit text; false when there is none or it does not start.
bool startBrowser(const std::string& address)
{
    const ClassesRoot& root = classesRoot();
    RegisteredCommand open;
    // Only whether there is a program matters here; the start below works from the whole command
    // in open.command.
    if (GetShellOpenCommand(".html", root, &open).empty())
        return false;
    const ExecFields fields{fromAnsi(address).toStdString(), valueOf(root, open.classPath + "\\DefaultIcon"),
                            valueOf(root, open.classPath), valueOf(root, open.classPath + "\\Location")};
    const std::vector<std::string> command = execArguments(open.command, fields);
    // The test for empty comes first because front() needs an element; the first one is the
    // program, the others its arguments.
    return !command.empty() && Shell().startProgram(command.front(), {command.begin() + 1, command.end()});
}

}  // namespace

std::string GetShellOpenCommand(const std::string& fileType, const ClassesRoot& root, RegisteredCommand* registered)
{
    const std::optional<RegisteredCommand> open = shellOpenCommand(fileType, root);
    if (!open)
        return {};
    if (registered)
        *registered = *open;
    return SplitCommandLine(open->command).program;
}

void OpenWebAddress(const std::string& address, bool newWindow)
{
    const std::string full = address.find("://") == std::string::npos ? "http://" + address : address;
    // A browser would read an argument that begins with "-" as one of its options.
    if (newWindow && !full.starts_with('-') && startBrowser(full))
        return;
    Shell().openAddress(full);
}

void OpenMailMessage(const std::string& address, const std::string& name, const std::string& subject,
                     const std::string& body, const std::string& copy, const std::string& blindCopy)
{
    const std::string recipient = name.empty() ? address : name + " <" + address + ">";
    // Empty fields keep their place: with no copies the text ends in "&CC=&BCC=".
    Shell().openAddress("mailto:" + recipient + "?Subject=" + subject + "&Body=" + body + "&CC=" + copy +
                        "&BCC=" + blindCopy);
}
