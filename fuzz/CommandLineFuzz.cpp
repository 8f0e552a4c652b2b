// A registered command line split into program and parameters: any text gives two trimmed parts made of
// the command's own characters, and a quoted program comes back as it was written between its quotes.
#include "FuzzInput.h"
#include "controls/acUtils.h"

namespace {

bool trimmed(const std::string& text)
{
    const auto blank = [](unsigned char c) { return c <= ' '; };
    return text.empty() ||
           (!blank(static_cast<unsigned char>(text.front())) && !blank(static_cast<unsigned char>(text.back())));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string command = inputText(data, size);
    const CommandLine split = SplitCommandLine(command);
    if (!trimmed(split.program) || !trimmed(split.parameters))
        reportMismatch("trimmed parts", command, split.program + "|" + split.parameters);
    if (split.program.size() + split.parameters.size() > command.size())
        reportMismatch("no more than the command", command, split.program + "|" + split.parameters);

    // "<program>" <parameters>: the program is the text between the quotes.
    const size_t close = command.find('"', 1);
    if (command.starts_with('"') && close != std::string::npos && trimmed(command.substr(1, close - 1)) &&
        command.substr(1, close - 1).find('"') == std::string::npos) {
        const std::string program = command.substr(1, close - 1);
        if (split.program != program)
            reportMismatch("quoted program", program, split.program);
    }
    return 0;
}
