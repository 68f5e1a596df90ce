// The packed font id of the panes' font, from the profile's font settings.
#pragma once
#include <windows.h>

// 256 when italic, plus 128 when bold, plus "MainViewFontBase" + "MainViewFontSize" - 2.
DWORD GetMainViewFontId();
