#pragma once

class TApplication;

constexpr const char* kApplicationTitle = "Darnvik Pelora Browser";
// The names a desktop knows the program by: its windows' class and its desktop entry's file name. The
// desktop entry names the same class, so that a task bar shows the entry's icon and groups the windows.
constexpr const char* kWindowClass = "PeloraBr";
constexpr const char* kDesktopFileName = "com.example.pelora.reader";

// The start-up steps of the control units, before any window is created: the extra cursor and colour names
// (window definitions use them) and the control classes that definitions may name.
void startControlUnits();

// The start-up of the browser program up to its loop: the title and the desktop's names, then the six
// windows in their order.
void startBrowser(TApplication& application);
