#pragma once

class TApplication;

constexpr const char* kApplicationTitle = "Darnvik Pelora Browser";

// The start-up of the browser program up to its loop: the title, then the six windows in their order.
void startBrowser(TApplication& application);
