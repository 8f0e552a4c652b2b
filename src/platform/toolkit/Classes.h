#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TPersistent;
struct ClassInfo;

// A published property's value: numbers, booleans, enumerations, sets (bit masks), cursors and colours
// are integers; strings, picture names and names of other components of the window are text.
using PropValue = std::variant<int64_t, std::string>;

enum class PropKind { Integer, Boolean, Enum, Set, Cursor, Color, String, Picture, Component, Event, Group };

struct EnumInfo {
    std::string typeName;
    std::vector<std::string> names;  // in ordinal order
};

// Whether the writer writes a property of the object at hand.
using StoredRule = std::function<bool(const TPersistent& object)>;

namespace stored {
// Written even at its default.
StoredRule always();
// Never written: a value that another property already carries.
StoredRule never();
// Written while the object's own test holds (Color only while ParentColor is off).
template <class T>
StoredRule when(bool (T::*test)() const)
{
    return [test](const TPersistent& o) { return (static_cast<const T&>(o).*test)(); };
}
template <class T>
StoredRule unless(bool (T::*test)() const)
{
    return [test](const TPersistent& o) { return !(static_cast<const T&>(o).*test)(); };
}
}  // namespace stored

// One published property: its name, type, default and how to read and write it.
//
// The writer writes a property when its stored rule says so; without a rule, when its value differs from its
// default, or always when it has no default. Events are written when a handler is bound; a group writes its
// parts by their own rules, and a group's rule (if any) decides for all of them.
struct PropertyInfo {
    std::string name;
    PropKind kind = PropKind::Integer;
    const EnumInfo* enumInfo = nullptr;
    std::optional<PropValue> defaultValue;
    StoredRule stored;
    // The range of the integer type behind the property; a definition's number outside it is an error.
    int64_t minValue = std::numeric_limits<int32_t>::min();
    int64_t maxValue = std::numeric_limits<int32_t>::max();
    std::function<PropValue(const TPersistent&)> get;
    std::function<void(TPersistent&, const PropValue&)> set;
    std::function<void(TPersistent&, TNotifyEvent)> bindEvent;  // Event
    std::function<bool(const TPersistent&)> eventAssigned;      // Event
    std::function<TPersistent&(TPersistent&)> group;            // Group

    // The same property with another stored rule: prop::boolean<...>(...).storedAs(stored::always()).
    PropertyInfo storedAs(StoredRule rule) &&
    {
        stored = std::move(rule);
        return std::move(*this);
    }
    // Whether the writer writes this property of the object.
    bool isStored(const TPersistent& object) const;
};

// A class's published properties in declared order, after those of its base class.
struct ClassInfo {
    std::string name;
    const ClassInfo* base = nullptr;
    std::vector<PropertyInfo> properties;

    const PropertyInfo* find(const std::string& propertyName) const;
    // Every property of the class, the base class's first.
    std::vector<const PropertyInfo*> all() const;
};

class TPersistent : public TObject {
public:
    virtual const ClassInfo& classInfo() const = 0;

    // The window handler's name bound to an event property, kept for the writer.
    std::string handlerName(const std::string& eventName) const;
    void setHandlerName(const std::string& eventName, const std::string& handler);

private:
    std::vector<std::pair<std::string, std::string>> handlerNames_;
};

// Builders of property entries bound to a class's getter and setter.
namespace prop {

template <class T, class V>
PropertyInfo integer(std::string name, V (T::*get)() const, void (T::*set)(V), std::optional<int64_t> def,
                     PropKind kind = PropKind::Integer, const EnumInfo* info = nullptr)
{
    PropertyInfo p;
    p.name = std::move(name);
    p.kind = kind;
    p.enumInfo = info;
    if (def)
        p.defaultValue = *def;
    p.minValue = std::numeric_limits<V>::min();
    p.maxValue = std::numeric_limits<V>::max();
    p.get = [get](const TPersistent& o) { return PropValue(static_cast<int64_t>((static_cast<const T&>(o).*get)())); };
    p.set = [set](TPersistent& o, const PropValue& v) {
        (static_cast<T&>(o).*set)(static_cast<V>(std::get<int64_t>(v)));
    };
    return p;
}

template <class T>
PropertyInfo boolean(std::string name, bool (T::*get)() const, void (T::*set)(bool), std::optional<bool> def)
{
    return integer<T, bool>(std::move(name), get, set, def ? std::optional<int64_t>(*def) : std::nullopt,
                            PropKind::Boolean);
}

template <class T, class E>
PropertyInfo enumeration(std::string name, const EnumInfo& info, E (T::*get)() const, void (T::*set)(E),
                         std::optional<E> def)
{
    return integer<T, E>(std::move(name), get, set,
                         def ? std::optional<int64_t>(static_cast<int64_t>(*def)) : std::nullopt, PropKind::Enum,
                         &info);
}

template <class T, class V>
PropertyInfo set(std::string name, const EnumInfo& info, V (T::*get)() const, void (T::*setter)(V),
                 std::optional<int64_t> def)
{
    return integer<T, V>(std::move(name), get, setter, def, PropKind::Set, &info);
}

template <class T>
PropertyInfo text(std::string name, std::string (T::*get)() const, void (T::*set)(const std::string&),
                  std::optional<std::string> def, PropKind kind = PropKind::String)
{
    PropertyInfo p;
    p.name = std::move(name);
    p.kind = kind;
    if (def)
        p.defaultValue = *def;
    p.get = [get](const TPersistent& o) { return PropValue((static_cast<const T&>(o).*get)()); };
    p.set = [set](TPersistent& o, const PropValue& v) { (static_cast<T&>(o).*set)(std::get<std::string>(v)); };
    return p;
}

template <class T>
PropertyInfo event(std::string name, TNotifyEvent T::* slot)
{
    PropertyInfo p;
    p.name = std::move(name);
    p.kind = PropKind::Event;
    p.bindEvent = [slot](TPersistent& o, TNotifyEvent e) { static_cast<T&>(o).*slot = std::move(e); };
    p.eventAssigned = [slot](const TPersistent& o) { return static_cast<bool>(static_cast<const T&>(o).*slot); };
    return p;
}

template <class T, class G>
PropertyInfo group(std::string name, G& (T::*get)())
{
    PropertyInfo p;
    p.name = std::move(name);
    p.kind = PropKind::Group;
    p.group = [get](TPersistent& o) -> TPersistent& { return (static_cast<T&>(o).*get)(); };
    return p;
}

}  // namespace prop
