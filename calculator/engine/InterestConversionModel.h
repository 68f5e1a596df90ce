// Interest conversion worksheet: nominal and effective annual rates for C/Y compoundings a year.
#pragma once

// Each solve computes its field from the other rate and returns 1, or 0 when C/Y is below 1 or the
// result is not a finite number; the field is then unchanged.
class InterestConversionModel {
public:
    InterestConversionModel();
    virtual ~InterestConversionModel() = default;

    int Clear();  // rates 0, C/Y 12

    int SolveEffective();
    int SolveNominal();

    double nominal;    // percent
    double effective;  // percent
    int compoundings;  // C/Y
};
