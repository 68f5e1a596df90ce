// The bounds of the sizes and positions read from skin and button files (key counts of layout files are capped
// where they are read).
#pragma once
#include "IniDocument.h"

// Design units (before scaling to the screen's dpi). No screen shows more than 640 of them in either
// direction, and no display line is taller than half a screen.
constexpr int kMaxSkinExtent = 640;
constexpr int kMaxSkinTextHeight = 160;

extern const IniLimit kSkinFileLimits[4];
extern const IniLimit kButtonFileLimits[5];
