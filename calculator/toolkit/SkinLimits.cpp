// The bounds of the sizes and positions read from skin and button files; a value outside is replaced by what
// our own skins use.
#include "SkinLimits.h"

const IniLimit kSkinFileLimits[4] = {
    {L"TextHeight", 1, kMaxSkinTextHeight, 20, 0},
    {L"TextWeight", 0, 1000, 700, 0},
    {L"ButtonTextWeight", 0, 1000, 700, 0},
    {L"*Location", 0, kMaxSkinExtent, 0, 0},
};

const IniLimit kButtonFileLimits[5] = {
    {L"BtnDimensionLarge", 1, kMaxSkinExtent, 40, 36},
    {L"TextHeight", 1, kMaxSkinTextHeight, 14, 0},
    {L"TextWeight", 0, 1000, 400, 0},
    {L"MenuItemHeight", 1, kMaxSkinExtent, 22, 0},
    {L"MenuItemWidth", 1, kMaxSkinExtent, 150, 0},
};
