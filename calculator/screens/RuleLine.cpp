// The one-pixel rule lines under the display and the converter screens' boxes.
#include "RuleLine.h"

void DrawRuleLine(HDC dc, int x0, int y, int x1, COLORREF color)
{
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y, nullptr);
    LineTo(dc, x1, y);
    SelectObject(dc, old);
    DeleteObject(pen);
}
