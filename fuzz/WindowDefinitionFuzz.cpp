// The window-definition parser: any text is a definition or a clear error, never a crash; and a parsed
// definition written out again in the format parses to the same objects, properties and values.
#include "FuzzInput.h"
#include "platform/files/Error.h"
#include "platform/toolkit/FormDefinition.h"

namespace {

// A string in the format: quoted runs, and a control character, which may not stand inside quotes, as #N.
void writeString(const std::string& text, std::string& out)
{
    // True while a quoted run is open.
    bool quoted = false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool control = byte < 0x20 || byte == 0x7F;
        // A quote is due at each change between plain and control characters: a, newline, b is
        // written 'a'#10'b'. A digit after a control character is therefore quoted and can't run
        // into its number.
        if (control == quoted) {
            out += '\'';
            quoted = !quoted;
        }
        if (control)
            out += '#' + std::to_string(byte);
        else
            out += c == '\'' ? std::string("''") : std::string(1, c);
    }
    // An empty string would otherwise leave nothing after the equals sign. Text that ends in a
    // control character has its run closed already.
    if (text.empty())
        out += "''";
    else if (quoted)
        out += '\'';
}

// Only strings are quoted and escaped; identifiers and set items go out exactly as they were
// parsed, a set as [a, b].
void writeValue(const DefValue& value, std::string& out)
{
    switch (value.kind) {
    case DefValue::Kind::String:
        writeString(value.text, out);
        break;
    case DefValue::Kind::Number:
        out += std::to_string(value.number);
        break;
    case DefValue::Kind::Identifier:
        out += value.text;
        break;
    case DefValue::Kind::Set:
        out += '[';
        for (size_t i = 0; i < value.items.size(); ++i)
            out += (i ? ", " : "") + value.items[i];
        out += ']';
        break;
    }
}

// Iterative, so that the model itself survives any depth the parser survives.
std::string written(const DefObject& root)
{
    std::string out;
    // An object whose header and properties are already written, and the index of the child to
    // write next. The pointers stay valid because the tree is not changed meanwhile.
    struct Step {
        const DefObject* object;
        size_t nextChild;
    };
    std::vector<Step> stack{{&root, 0}};
    // The root is written here because the loop writes an object's head only on going down to it
    // from its parent.
    out += "object " + root.name + ": " + root.className + "\n";
    for (const DefProperty& p : root.properties) {
        out += p.name + " = ";
        writeValue(p.value, out);
        out += '\n';
    }
    while (!stack.empty()) {
        Step& top = stack.back();
        // With its children done the object is closed, so a root with one child ends in two "end"
        // lines.
        if (top.nextChild == top.object->children.size()) {
            out += "end\n";
            stack.pop_back();
            continue;
        }
        const DefObject& child = top.object->children[top.nextChild++];
        out += "object " + child.name + ": " + child.className + "\n";
        for (const DefProperty& p : child.properties) {
            out += p.name + " = ";
            writeValue(p.value, out);
            out += '\n';
        }
        // This may move the stack's storage and leave "top" dangling, so the child index is
        // advanced before it and "top" is not used after it.
        stack.push_back({&child, 0});
    }
    return out;
}

// All the fields are compared whatever the kind, so those that a kind does not use must come out
// equal as well.
bool sameValue(const DefValue& a, const DefValue& b)
{
    return a.kind == b.kind && a.text == b.text && a.number == b.number && a.items == b.items;
}

// Also without recursion, for deep trees. Children and properties are matched by position, so a
// changed order counts as a difference.
bool sameObjects(const DefObject& a, const DefObject& b)
{
    std::vector<std::pair<const DefObject*, const DefObject*>> pending{{&a, &b}};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        // The counts are compared first, which keeps the indexing of y below in range.
        if (x->name != y->name || x->className != y->className || x->properties.size() != y->properties.size() ||
            x->children.size() != y->children.size())
            return false;
        for (size_t i = 0; i < x->properties.size(); ++i)
            if (x->properties[i].name != y->properties[i].name ||
                !sameValue(x->properties[i].value, y->properties[i].value))
                return false;
        for (size_t i = 0; i < x->children.size(); ++i)
            pending.push_back({&x->children[i], &y->children[i]});
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = inputText(data, size);
    DefObject parsed;
    try {
        parsed = parseFormDefinition(text, "fuzz.form");
    } catch (const Error& error) {
        // Looking for the prefix at position 0 only: an error that does not begin with the file
        // name and a line is a mismatch.
        if (std::string(error.what()).rfind("fuzz.form, line ", 0) != 0)
            reportMismatch("error text", "fuzz.form, line N: ...", error.what());
        return 0;
    }
    const std::string again = written(parsed);
    DefObject reparsed;
    try {
        reparsed = parseFormDefinition(again, "again.form");
    } catch (const Error& error) {
        // The text came from a definition that parsed, so here an error is a failure, unlike
        // above.
        reportMismatch("a written definition parses", again, error.what());
    }
    if (!sameObjects(parsed, reparsed))
        reportMismatch("a written definition parses to the same objects", text, again);
    return 0;
}
