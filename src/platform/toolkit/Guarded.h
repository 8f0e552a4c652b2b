#pragma once
#include <exception>
#include <functional>

// Runs a handler from Qt's dispatch: an error goes to the error shower and never into Qt.
void guarded(const std::function<void()>& handler);

// Who is shown guarded's errors: the application, while it lives (see TApplication); without one they are
// warnings on the standard error.
using ErrorShower = std::function<void(const std::exception& error)>;
void setErrorShower(ErrorShower shower);
