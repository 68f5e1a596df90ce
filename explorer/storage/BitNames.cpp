// Names of set bits, in table order.
#include "explorer/storage/BitNames.h"

CString JoinBitNames(DWORD value, const CBitName* names, size_t count)
{
    CString text;
    for (size_t i = 0; i < count; ++i) {
        if (!(value & names[i].bit)) continue;
        if (!text.IsEmpty()) text += L", ";
        text += names[i].name;
    }
    return text;
}
