/*
 * Turns a live component tree back into window-definition text, the reverse of the reading
 * declared in FormReader.h. A Writer walks from the root down through the children, asks each
 * object's class information for its properties, and appends a line for those whose stored rule
 * accepts them. The text of a value depends on the property's kind: events go out by handler name,
 * and groups are flattened into dotted names. Output gathers in one string that write() hands over
 * at the end.
 */
#include "platform/toolkit/FormWriter.h"

#include <QString>

#include "platform/toolkit/Component.h"
#include "platform/files/Cp1251.h"
#include "platform/toolkit/FormReader.h"
#include "platform/toolkit/Graphics.h"

namespace {

// A text as the definition writes it: quoted runs, control characters as #N.
std::string definitionString(const std::string& utf8)
{
    // Quotes open and close around runs of printable bytes: the text it's followed by a line feed
    // comes out as 'it''s'#10. Bytes from 0x80 up count as printable, which keeps UTF-8 sequences
    // whole.
    std::string out;
    bool quoted = false;
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            if (quoted)
                out += '\'';
            quoted = false;
            out += '#' + std::to_string(byte);
            continue;
        }
        if (!quoted)
            out += '\'';
        quoted = true;
        out += c;
        if (c == '\'')
            out += '\'';
    }
    if (quoted)
        out += '\'';
    return out.empty() ? "''" : out;
}

std::string identOrNumber(IdentType type, int64_t value)
{
    std::string ident;
    if (IntToIdent(type, static_cast<int32_t>(value), ident))
        return ident;
    return std::to_string(value);
}

// Bit i of the mask stands for names[i]: with the font styles, mask 5 gives [fsBold, fsUnderline].
// Bits past the last name are dropped, and an empty mask gives [].
std::string setText(const EnumInfo& info, int64_t mask)
{
    std::string out = "[";
    for (size_t i = 0; i < info.names.size(); ++i)
        if (mask & (int64_t{1} << i)) {
            if (out.size() > 1)
                out += ", ";
            out += info.names[i];
        }
    return out + "]";
}

std::string valueText(const PropertyInfo& p, const PropValue& value)
{
    switch (p.kind) {
    case PropKind::Boolean:
        return std::get<int64_t>(value) ? "True" : "False";
    case PropKind::Enum: {
        // An ordinal without a name is written as a number rather than read past the end of the
        // names.
        const auto ordinal = static_cast<size_t>(std::get<int64_t>(value));
        return ordinal < p.enumInfo->names.size() ? p.enumInfo->names[ordinal] : std::to_string(ordinal);
    }
    case PropKind::Set:
        return setText(*p.enumInfo, std::get<int64_t>(value));
    case PropKind::Cursor:
        return identOrNumber(IdentType::Cursor, std::get<int64_t>(value));
    case PropKind::Color:
        return identOrNumber(IdentType::Color, std::get<int64_t>(value));
    case PropKind::String:
    case PropKind::Picture:
        // The program's strings are 8-bit text; definitions are UTF-8.
        return definitionString(fromAnsi(std::get<std::string>(value)).toUtf8().toStdString());
    case PropKind::Component:
        return std::get<std::string>(value);
    case PropKind::Integer:
    case PropKind::Event:
    case PropKind::Group:
        break;
    }
    return std::to_string(std::get<int64_t>(value));
}

class Writer {
public:
    explicit Writer(const TComponent& root) : root_(root) {}

    std::string write()
    {
        // A window reports its own form class here; its classInfo() may name just the shared base,
        // as TForm's does.
        const auto* host = dynamic_cast<const FormReaderHost*>(&root_);
        writeObject(root_, host ? host->formClassName() : root_.classInfo().name, 0);
        // The buffer is moved out, so a Writer serves a single write.
        return std::move(out_);
    }

private:
    void writeObject(const TComponent& component, const std::string& className, int depth)
    {
        const std::string indent(static_cast<size_t>(depth) * 2, ' ');
        out_ += indent + "object " + component.Name() + ": " + className + "\n";
        writeProperties(component, "", indent + "  ");
        // The root holds a flat list of components, so each level scans that list again and picks
        // its own children. List order becomes the order of siblings in the text.
        for (const TComponent* child : root_.Components())
            if (child->ParentComponent() == &component)
                writeObject(*child, child->classInfo().name, depth + 1);
        out_ += indent + "end\n";
    }

    void writeProperties(const TPersistent& object, const std::string& prefix, const std::string& indent)
    {
        for (const PropertyInfo* p : object.classInfo().all()) {
            if (!p->isStored(object))
                continue;
            // The prefix carries the path into the group, so a Height inside Font is written as
            // Font.Height, the dotted form applyProperty takes.
            if (p->kind == PropKind::Group) {
                // Reading a group's settings needs the owner's group accessor, which is not const.
                writeProperties(p->group(const_cast<TPersistent&>(object)), prefix + p->name + ".", indent);
                continue;
            }
            std::string value;
            if (p->kind == PropKind::Event) {
                value = object.handlerName(p->name);
                if (value.empty())
                    continue;  // bound in code, not by a definition
            } else {
                value = valueText(*p, p->get(object));
            }
            out_ += indent + prefix + p->name + " = " + value + "\n";
        }
    }

    const TComponent& root_;
    std::string out_;
};

}  // namespace

std::string writeWindowDefinition(const TComponent& root) { return Writer(root).write(); }
