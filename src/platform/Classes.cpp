/*
 * Looks properties up along the chain of base classes: find lets the nearest class win, while all
 * lists the base's properties before the class's own.
 */
#include "platform/Classes.h"

const PropertyInfo* ClassInfo::find(const std::string& propertyName) const
{
    for (const ClassInfo* c = this; c; c = c->base)
        for (const PropertyInfo& p : c->properties)
            if (p.name == propertyName) return &p;
    return nullptr;
}

std::vector<const PropertyInfo*> ClassInfo::all() const
{
    std::vector<const PropertyInfo*> result = base ? base->all() : std::vector<const PropertyInfo*>{};
    for (const PropertyInfo& p : properties) result.push_back(&p);
    return result;
}
