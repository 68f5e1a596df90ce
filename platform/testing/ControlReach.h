// Whether the user can tap every control of a dialog: each shown control's centre (a combo box's closed field)
// must land, at some scroll position of the dialog, inside its client area, below the navigation bar and above
// the input panel, on the control itself (texts, disabled controls and group boxes let the tap through).
#pragma once
#include <string>
#include <vector>
#include <windows.h>

namespace testing_support {

// The part of the screen where a tap reaches the dialog's client area.
RECT TapRoom(HWND dialog);
// True when a tap on the control's centre reaches it now.
bool TapReaches(HWND dialog, HWND control);
// Scrolls a scrolling dialog through (by pages, from the top) and back; one line for each shown control no
// position let a tap reach, naming its id, class, text, rectangle and the room.
std::vector<std::string> UntappableControls(HWND dialog);
// The size a control's text needs in the control's own font: wrapped at the width when it wraps, on one line
// otherwise.
SIZE TextExtent(HWND control, int width, bool wraps);
// One line for each shown control that runs under the dialog's own vertical scroll bar (past its client area's
// right edge), naming its id, class, text and rectangle; none when the dialog has no bar.
std::vector<std::string> ControlsUnderScrollBar(HWND dialog);

} // namespace testing_support
