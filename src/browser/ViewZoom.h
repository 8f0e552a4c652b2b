#pragma once

// The view's zoom in percent, kept from one run to the next in the program's configuration folder, in a
// file of one line, "zoom".

// The kept zoom; the normal one when none is kept or the file holds none, within the view's range.
int keptZoom();
// Keeps the zoom, the file written whole or not at all; raises "Cannot create file <path>" when it cannot.
void keepZoom(int percent);
