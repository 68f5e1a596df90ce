// The labels drawn on calculator keys by key group and key code.
#pragma once

// Copies the label and the raised second part (empty when none) of a key; 0 when the code has no label
// (glyph keys, picture-only keys and codes outside the group's table).
int KeyLabel(int group, int code, wchar_t* label, int labelCapacity, wchar_t* second, int secondCapacity);
