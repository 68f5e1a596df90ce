// The process-wide screen state of the calculator.
#include "ScreenState.h"

ScreenState& Screens()
{
    static ScreenState state;
    return state;
}
