#pragma once

// Windows are asked for through an interface that gives a window that asks or tells the dialog role, so
// that a screen reader speaks its description, or the texts that label nothing, when it opens.
void installFormAccessibility();
