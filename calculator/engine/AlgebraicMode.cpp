// Algebraic entry: like D.A.L., but functions apply at once to the number on display.
#include "AlgebraicMode.h"

#include "KeyTexts.h"

int AlgebraicMode::OnFunction(int code)
{
    if (code == kKeyDrgConvert || code == kKeyDrg)
        return AngleKey(code, false);
    if (code == kKeyPercent)
        return PercentKey(false);
    return ApplyFunctionNow(code);
}
