#pragma once
// Where the pointer is, as the program's own input last told it. Asking the
// window system (GetCursorPos) costs a round trip to the X server and wakes
// the program's threads; code that only checks whether the pointer has left
// something reads this instead.

#include "platform/win_types.h"

// Idempotent; called when the first window is skinned.
void InstallPointerTracking();
// The pointer's last told position in screen coordinates, true while it is
// over one of the program's windows (or held by one of them); false once it
// has left them all, or before anything was told.
bool LastPointerPos(TPoint& p);
