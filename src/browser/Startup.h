#pragma once

class TApplication;

constexpr const char* kApplicationTitle = "Darnvik Pelora Browser";

// The start-up steps of the control units, before any window is created: the extra cursor and colour names
// (window definitions use them) and the control classes that definitions may name.
void startControlUnits();

// The start-up of the browser program up to its loop: the title, then the six windows in their order.
void startBrowser(TApplication& application);
