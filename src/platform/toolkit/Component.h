#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/toolkit/Classes.h"

// A named part of a window. Memory is Qt's: every component is a QObject under its window, so a
// component never deletes its owned components; it only keeps the names.
class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& Name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    TComponent* Owner() const { return owner_; }
    TComponent* FindComponent(const std::string& name) const;
    const std::vector<TComponent*>& Components() const { return components_; }

    // True while a window definition is applied to the component.
    bool loading() const { return loading_; }
    void beginLoading() { loading_ = true; }
    // The end-of-loading step: loading is over, then Loaded() runs.
    void endLoading();

    // Places the component inside the component that holds it in the definition (a window, a menu).
    // Overrides call this first: it records the parent, which the writer nests the component under.
    virtual void setParentComponent(TComponent* parent);
    TComponent* ParentComponent() const { return parent_; }

    const ClassInfo& classInfo() const override;
    static const ClassInfo& staticClassInfo();

protected:
    virtual void Loaded() {}

private:
    std::string name_;
    TComponent* owner_;
    TComponent* parent_ = nullptr;
    std::vector<TComponent*> components_;
    bool loading_ = false;
};

// Classes that window definitions may name, by class name.
using ComponentFactory = std::function<TComponent*(TComponent* owner)>;
void RegisterClass(const std::string& className, ComponentFactory factory);
const ComponentFactory* FindClass(const std::string& className);

template <class T>
void RegisterClass(const std::string& className)
{
    RegisterClass(className, [](TComponent* owner) -> TComponent* { return new T(owner); });
}

// A line REGISTER_CLASS(TName) of a toolkit unit, at file scope and without a semicolon, registers the class
// it defines by its name. The build gathers these lines into registerToolkitClasses(), which the application
// runs: a list that names every such unit, so that none is left out when a program links the toolkit.
#define REGISTER_CLASS(T) \
    void registerClass_##T() { RegisterClass<T>(#T); }
void registerToolkitClasses();
