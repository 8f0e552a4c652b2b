#pragma once

class QDockWidget;
class TForm;

// Docking of a window whose DragKind is dkDock and DragMode dmAutomatic. The user drags it by the
// background of its client area: dropped on the client area of another shown window that is a dock site,
// it is docked there at the drop point, in a frame with a title bar; dropped elsewhere it floats at the
// drop point. The frame's float button makes it a floating window again, its close button closes the
// window. Docked or floating, the window is shown, hidden and closed the same way. A window whose
// definition asks for it gets its docking when the definition has been read.
void enableDocking(TForm& form);

// Before a window is destroyed: its docking ends while it is still whole, and the windows docked in it
// leave it, hidden, rather than go down with it.
void endDocking(TForm& form);

// The frame that holds the window while it is docked; null while it floats.
QDockWidget* dockFrameOf(const TForm& form);
