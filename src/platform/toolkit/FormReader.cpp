/*
 * Builds the components of a window from a parsed definition and sets their properties.
 * readWindowDefinition() applies the root's properties, then readChildren() goes down the tree,
 * and applyProperty() looks each name up in the object's ClassInfo and passes plain values through
 * convert(). Components are made with the root as owner, while their parent is the object they are
 * nested in. Loading ends only when the whole tree has been read. A name, class or value that does
 * not fit raises an Error with the source and the line.
 */
#include "platform/toolkit/FormReader.h"

#include <cstdint>

#include <QString>
#include <QStringDecoder>

#include "platform/toolkit/Component.h"
#include "platform/files/Cp1251.h"
#include "platform/files/Error.h"
#include "platform/toolkit/ExtCtrls.h"
#include "platform/toolkit/Graphics.h"
#include "platform/files/Text.h"

namespace {

// Being noreturn, it lets enumOrdinal() and convert() end without a return and keeps the Boolean
// case of convert() from running on into Enum.
[[noreturn]] void fail(const std::string& source, int line, const std::string& what)
{
    throw Error(definitionError(source, line, what));
}

int64_t enumOrdinal(const EnumInfo& info, const std::string& ident, const std::string& source, int line)
{
    for (size_t i = 0; i < info.names.size(); ++i)
        if (sameText(info.names[i], ident))
            return static_cast<int64_t>(i);
    fail(source, line, "'" + ident + "' is not a value of " + info.typeName);
}

// A decimal number must lie in the property's range; $hex digits give the bits of its type, so $FFFFFFF3 is
// -13 for a signed 32-bit property.
int64_t inRange(const PropertyInfo& p, const DefValue& v, const std::string& source, int line)
{
    int64_t value = v.number;
    // For a range of -128 to 127 the span is 255, so $FF is above the maximum but within the span
    // and becomes 255 - 256 = -1. A decimal 255 is not moved and fails the test below. For 0 to
    // 255 nothing is moved, as no value is both above the maximum and within the span.
    const int64_t span = p.maxValue - p.minValue;
    if (v.hex && value > p.maxValue && value <= span)
        value -= span + 1;
    if (value < p.minValue || value > p.maxValue)
        fail(source, line,
             std::to_string(v.number) + " is out of range for " + p.name + " (" + std::to_string(p.minValue) + " to " +
                 std::to_string(p.maxValue) + ")");
    return value;
}

int64_t identOrNumber(const PropertyInfo& p, IdentType type, const DefValue& v, const std::string& source, int line)
{
    if (v.kind == DefValue::Kind::Number)
        return inRange(p, v, source, line);
    int32_t value = 0;
    if (v.kind != DefValue::Kind::Identifier || !IdentToInt(type, v.text, value))
        fail(source, line,
             "unknown " + std::string(type == IdentType::Cursor ? "cursor" : "colour") + " '" + v.text + "'");
    // A named value has to pass the same range test. Its hex flag stays false, so it is never
    // taken for a bit pattern.
    DefValue number;
    number.number = value;
    return inRange(p, number, source, line);
}

// Definitions are UTF-8; the program's strings are 8-bit text, and a character that the code page cannot
// hold would come out as another one.
std::string ansiText(const std::string& utf8, const std::string& source, int line)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() gives a lazy result that is converted when it becomes a QString, so hasError() has
    // to come after this line and the type must not become auto. Stateless makes a sequence cut
    // off at the end an error instead of something kept for a next call.
    QString text = decoder.decode(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
    if (decoder.hasError())
        fail(source, line, "the text is not UTF-8");
    if (!isAnsiRepresentable(text))
        fail(source, line, "the text has characters outside the code page");
    return toAnsi(text);
}

PropValue convert(const PropertyInfo& p, const DefValue& v, const std::string& source, int line)
{
    auto expect = [&](DefValue::Kind kind, const char* what) {
        if (v.kind != kind)
            fail(source, line, std::string(what) + " expected for " + p.name);
    };
    switch (p.kind) {
    case PropKind::Integer:
        expect(DefValue::Kind::Number, "a number");
        return inRange(p, v, source, line);
    case PropKind::Boolean:
        expect(DefValue::Kind::Identifier, "True or False");
        if (sameText(v.text, "True"))
            return int64_t{1};
        if (sameText(v.text, "False"))
            return int64_t{0};
        fail(source, line, "True or False expected for " + p.name);
    case PropKind::Enum:
        expect(DefValue::Kind::Identifier, "an identifier");
        return enumOrdinal(*p.enumInfo, v.text, source, line);
    case PropKind::Set: {
        expect(DefValue::Kind::Set, "a set");
        // Each element sets the bit of its ordinal: elements 0 and 2 give 1 | 4 = 5. A repeated
        // element changes nothing, and an empty set gives 0.
        int64_t mask = 0;
        for (const std::string& item : v.items)
            mask |= int64_t{1} << enumOrdinal(*p.enumInfo, item, source, line);
        return mask;
    }
    case PropKind::Cursor:
        return identOrNumber(p, IdentType::Cursor, v, source, line);
    case PropKind::Color:
        return identOrNumber(p, IdentType::Color, v, source, line);
    case PropKind::String:
        expect(DefValue::Kind::String, "a string");
        return ansiText(v.text, source, line);
    case PropKind::Picture:
        if (v.kind != DefValue::Kind::String && v.kind != DefValue::Kind::Identifier)
            fail(source, line, "a picture name expected for " + p.name);
        if (!pictureExists(v.text))
            fail(source, line, "picture '" + v.text + "' not found");
        return v.text;
    case PropKind::Component:
        expect(DefValue::Kind::Identifier, "a component name");
        // Only the name is passed on, without a search, since the component may come later in the
        // definition; TDriveComboBox looks its DirList up in Loaded().
        return v.text;
    case PropKind::Event:
    case PropKind::Group:
        // applyProperty() deals with both kinds before it would call convert().
        break;
    }
    fail(source, line, "property " + p.name + " takes no value");
}

}  // namespace

void applyProperty(TPersistent& target, const DefProperty& property, const FormReaderHost& host,
                   const std::string& source)
{
    TPersistent* object = &target;
    std::string rest = property.name;
    // Each turn takes one part of a dotted name. For Font.Name the first turn finds Font, which
    // must be a group, and makes it the object; the second finds Name there and sets it. A group
    // can be passed through but takes no value itself.
    for (;;) {
        size_t dot = rest.find('.');
        std::string head = rest.substr(0, dot);
        const PropertyInfo* p = object->classInfo().find(head);
        if (!p)
            fail(source, property.line, "unknown property '" + head + "' of " + object->classInfo().name);
        if (dot != std::string::npos) {
            if (p->kind != PropKind::Group)
                fail(source, property.line, head + " has no settings of its own");
            object = &p->group(*object);
            rest = rest.substr(dot + 1);
            continue;
        }
        if (p->kind == PropKind::Group)
            fail(source, property.line, head + " is set through its parts");
        if (p->kind == PropKind::Event) {
            if (property.value.kind != DefValue::Kind::Identifier)
                fail(source, property.line, "a handler name expected for " + head);
            TNotifyEvent handler = host.findHandler(property.value.text);
            if (!handler)
                fail(source, property.line, "unknown handler '" + property.value.text + "'");
            p->bindEvent(*object, std::move(handler));
            object->setHandlerName(head, property.value.text);
            return;
        }
        p->set(*object, convert(*p, property.value, source, property.line));
        return;
    }
}

namespace {

// Works depth first: a component gets its name, parent and properties before its own children are
// made, so created holds a parent ahead of its children.
void readChildren(TComponent& root, TComponent& parent, FormReaderHost& host, const DefObject& definition,
                  const std::string& source, std::vector<TComponent*>& created)
{
    for (const DefObject& child : definition.children) {
        const ComponentFactory* factory = FindClass(child.className);
        if (!factory)
            fail(source, child.line, "unknown class '" + child.className + "'");
        // The search goes through the root, the owner of them all, so a name must be unique in the
        // whole window and not just among siblings.
        if (child.name == root.Name() || root.FindComponent(child.name))
            fail(source, child.line, "a component named " + child.name + " exists already");
        TComponent* component = (*factory)(&root);
        component->setName(child.name);
        component->beginLoading();
        created.push_back(component);
        try {
            component->setParentComponent(&parent);
        } catch (const Error& e) {
            // Refused a place in the window, it has no parent that would free it.
            created.pop_back();
            delete component;
            fail(source, child.line, e.what());
        }
        // Comes after the parent has been accepted, so the host is never given a component that
        // was deleted above.
        host.bindField(child.name, component);
        for (const DefProperty& p : child.properties)
            applyProperty(*component, p, host, source);
        readChildren(root, *component, host, child, source, created);
    }
}

}  // namespace

void readWindowDefinition(TComponent& root, FormReaderHost& host, const DefObject& definition,
                          const std::string& source)
{
    // Tested before the root is touched, so a definition of another class changes nothing.
    if (definition.className != host.formClassName())
        fail(source, definition.line, "the definition is of " + definition.className + ", not " + host.formClassName());
    root.setName(definition.name);
    root.beginLoading();
    for (const DefProperty& p : definition.properties)
        applyProperty(root, p, host, source);
    std::vector<TComponent*> created;
    readChildren(root, root, host, definition, source, created);
    // By now every component exists and has its properties, so what endLoading() sets off can
    // count on one that the definition places later. The root goes first, then the components in
    // the order they were made.
    root.endLoading();
    for (TComponent* c : created)
        c->endLoading();
}
