/*
 * Stands in for the desktop shell and the classes tree during a test. Two scope objects install
 * their replacement in the constructor and pass null to the same setter in the destructor, so
 * nesting two of a kind does not bring the outer one back.
 */
#include "common/FakeShell.h"

#include <memory>

namespace {

class Recording : public ShellLauncher {
public:
    explicit Recording(ShellRecorder& recorder) : recorder_(recorder) {}
    void openAddress(const std::string& address) override { recorder_.requests.push_back({"open", address, {}}); }
    bool startProgram(const std::string& program, const std::vector<std::string>& arguments) override
    {
        recorder_.requests.push_back({"start", program, arguments});
        return recorder_.programsStart;
    }

private:
    // Refers to the recorder that installed it, which therefore must stay at its address.
    ShellRecorder& recorder_;
};

std::string withoutRoot(const std::string& path) { return path.starts_with('\\') ? path.substr(1) : path; }

}  // namespace

ShellRecorder::ShellRecorder() { setShell(std::make_unique<Recording>(*this)); }
ShellRecorder::~ShellRecorder() { setShell(nullptr); }

MemoryClassesRoot& MemoryClassesRoot::key(const std::string& path, const std::string& value,
                                          std::vector<std::string> subKeys)
{
    keys_[withoutRoot(path)] = {value, std::move(subKeys)};
    return *this;
}

std::optional<ClassesRoot::Key> MemoryClassesRoot::openKey(const std::string& path) const
{
    // Keys are stored without a leading backslash, and one trailing backslash is dropped here, so
    // "\a\b\" finds "a\b".
    std::string name = withoutRoot(path);
    if (name.ends_with('\\'))
        name.pop_back();
    auto it = keys_.find(name);
    if (it == keys_.end())
        return std::nullopt;
    return it->second;
}

ScopedClassesRoot::ScopedClassesRoot(const MemoryClassesRoot& root)
{
    // Installs a copy, so keys added to root afterwards are not seen.
    setClassesRoot(std::make_unique<MemoryClassesRoot>(root));
}
ScopedClassesRoot::~ScopedClassesRoot() { setClassesRoot(nullptr); }
