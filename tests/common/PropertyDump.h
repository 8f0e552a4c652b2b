#pragma once
#include <string>

#include "platform/toolkit/Component.h"

// Every property of every component of a window, stored or not, one "Name.Property=value" line each, with
// the handler names bound to events: two windows with the same dump are the same tree.
inline void dumpProperties(const TPersistent& object, const std::string& prefix, std::string& out)
{
    for (const PropertyInfo* p : object.classInfo().all()) {
        if (p->kind == PropKind::Group) {
            dumpProperties(p->group(const_cast<TPersistent&>(object)), prefix + p->name + ".", out);
        } else if (p->kind == PropKind::Event) {
            out += prefix + p->name + "=" + object.handlerName(p->name) + "\n";
        } else {
            const PropValue v = p->get(object);
            out += prefix + p->name + "=" +
                   (std::holds_alternative<int64_t>(v) ? std::to_string(std::get<int64_t>(v))
                                                       : std::get<std::string>(v)) +
                   "\n";
        }
    }
}

inline std::string dumpTree(const TComponent& root)
{
    std::string out;
    dumpProperties(root, root.Name() + ".", out);
    for (const TComponent* c : root.Components()) {
        out += c->Name() + " in " + (c->ParentComponent() ? c->ParentComponent()->Name() : "-") + ": " +
               c->classInfo().name + "\n";
        dumpProperties(*c, c->Name() + ".", out);
    }
    return out;
}
