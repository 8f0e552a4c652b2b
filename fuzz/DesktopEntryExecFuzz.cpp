// The desktop entry's Exec reader: arguments quoted by the desktop-entry rules come back as they were, the
// address after them; a string escaped by those rules comes back as it was; and any other command line
// either is refused or gives a program, with the address as its last argument when it names no field code.
#include "FuzzInput.h"
#include "platform/desktop/DesktopEntryExec.h"

namespace {

std::string quoted(const std::string& argument)
{
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return quoted + '"';
}

std::string escaped(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = inputText(data, size);
    const ExecFields fields{"http://example.org/a b", "icon", "Name", "/apps/a.desktop"};

    // Arguments are the input's parts between 0x01 bytes.
    std::vector<std::string> arguments;
    std::string exec;
    for (size_t start = 0; start <= input.size();) {
        const size_t end = std::min(input.find('\x01', start), input.size());
        arguments.push_back(input.substr(start, end - start));
        exec += (exec.empty() ? "" : " ") + quoted(arguments.back());
        start = end + 1;
    }
    std::vector<std::string> expected = arguments;
    expected.push_back(fields.address);
    if (execArguments(exec, fields) != expected)
        reportMismatch("quoted arguments come back", exec, "other arguments");

    if (desktopEntryString(escaped(input)) != input)
        reportMismatch("an escaped string comes back", input, desktopEntryString(escaped(input)));

    const std::vector<std::string> read = execArguments(input, fields);
    if (!read.empty() && input.find('%') == std::string::npos && read.back() != fields.address)
        reportMismatch("the address goes last", fields.address, read.back());
    return 0;
}
