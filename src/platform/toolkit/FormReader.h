#pragma once
#include <string>

#include "platform/toolkit/Classes.h"
#include "platform/toolkit/FormDefinition.h"

class TComponent;

// What a window offers the reader: its class name, its handlers by name and its fields by name.
class FormReaderHost {
public:
    virtual ~FormReaderHost() = default;
    virtual const std::string& formClassName() const = 0;
    // An empty event when the window has no handler of that name.
    virtual TNotifyEvent findHandler(const std::string& name) const = 0;
    virtual void bindField(const std::string& name, TComponent* component) = 0;
};

// Builds the components of a definition under root (the window itself) and applies every property line in
// order while the components are loading; then ends the loading of each, root first.
void readWindowDefinition(TComponent& root, FormReaderHost& host, const DefObject& definition,
                          const std::string& source);

// Applies one property (dotted names reach settings groups); raises Error naming source and line.
void applyProperty(TPersistent& target, const DefProperty& property, const FormReaderHost& host,
                   const std::string& source);
