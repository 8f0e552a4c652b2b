#pragma once
#include <string>

class TComponent;

// Writes a component tree as window-definition text: the root, then the components placed in it in the
// order they were made, each with the properties its stored rules ask for, in published order. Cursors and
// colours are written by name through the identifier conversions, as numbers where no name exists.
std::string writeWindowDefinition(const TComponent& root);
