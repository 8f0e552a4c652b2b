/*
 * Answers questions about published properties by walking each class's chain of bases, keeps the
 * handler names bound to events, and decides whether the writer writes a property.
 */
#include "platform/toolkit/Classes.h"

const PropertyInfo* ClassInfo::find(const std::string& propertyName) const
{
    // The derived class is searched first, so a property it declares again hides the base's entry
    // of that name.
    for (const ClassInfo* c = this; c; c = c->base)
        for (const PropertyInfo& p : c->properties)
            if (p.name == propertyName)
                return &p;
    return nullptr;
}

std::vector<const PropertyInfo*> ClassInfo::all() const
{
    std::vector<const PropertyInfo*> result = base ? base->all() : std::vector<const PropertyInfo*>{};
    for (const PropertyInfo& p : properties)
        result.push_back(&p);
    return result;
}

std::string TPersistent::handlerName(const std::string& eventName) const
{
    for (const auto& [event, handler] : handlerNames_)
        if (event == eventName)
            return handler;
    return {};
}

void TPersistent::setHandlerName(const std::string& eventName, const std::string& handler)
{
    // Binding an event again replaces its name, so each event has at most one entry.
    for (auto& [event, name] : handlerNames_)
        if (event == eventName) {
            name = handler;
            return;
        }
    handlerNames_.emplace_back(eventName, handler);
}

namespace stored {
StoredRule always()
{
    return [](const TPersistent&) { return true; };
}
StoredRule never()
{
    return [](const TPersistent&) { return false; };
}
}  // namespace stored

bool PropertyInfo::isStored(const TPersistent& object) const
{
    if (stored)
        return stored(object);
    // Events and groups are settled before the last line because their builders set no getter to
    // call there.
    if (kind == PropKind::Event)
        return eventAssigned && eventAssigned(object);
    if (kind == PropKind::Group || !defaultValue)
        return true;
    return get(object) != *defaultValue;
}
