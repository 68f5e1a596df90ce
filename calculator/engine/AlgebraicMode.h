// Algebraic entry: like D.A.L., but functions apply at once to the number on display.
#pragma once

#include "DalMode.h"

class AlgebraicMode : public DalMode {
public:
    int OnFunction(int code) override;
};
