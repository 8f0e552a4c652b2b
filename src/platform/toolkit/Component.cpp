/*
 * Links each component with its owner and keeps the table from class names to factories. A
 * component joins its owner's list when constructed, and either of the two may be destroyed first.
 */
#include "platform/toolkit/Component.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner) : owner_(owner)
{
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent()
{
    // Components may outlive their owner; with the pointer cleared, their own destructors do not
    // reach into its destroyed list.
    for (TComponent* c : components_)
        c->owner_ = nullptr;
    if (owner_)
        std::erase(owner_->components_, this);
}

TComponent* TComponent::FindComponent(const std::string& name) const
{
    auto it = std::find_if(components_.begin(), components_.end(), [&](TComponent* c) { return c->name_ == name; });
    return it == components_.end() ? nullptr : *it;
}

void TComponent::endLoading()
{
    // Cleared first, so that an override of Loaded() finds loading() false.
    loading_ = false;
    Loaded();
}

void TComponent::setParentComponent(TComponent* parent) { parent_ = parent; }

const ClassInfo& TComponent::staticClassInfo()
{
    static const ClassInfo info{
        "TComponent",
        nullptr,
        {},
    };
    return info;
}

const ClassInfo& TComponent::classInfo() const { return staticClassInfo(); }

namespace {
std::map<std::string, ComponentFactory>& classes()
{
    // Built on first use, so registration does not depend on the initialisation order of statics.
    static std::map<std::string, ComponentFactory> table;
    return table;
}
}  // namespace

void RegisterClass(const std::string& className, ComponentFactory factory)
{
    classes()[className] = std::move(factory);
}

const ComponentFactory* FindClass(const std::string& className)
{
    auto it = classes().find(className);
    return it == classes().end() ? nullptr : &it->second;
}
