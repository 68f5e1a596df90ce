// The interest conversion worksheet's rows: C/Y is only stored, the two rates are solved by Calc.
#include "InterestConversionDialog.h"

InterestConversionDialog::InterestConversionDialog(SkinBitmap* background) : BoundWorksheet(background, {})
{
    InterestConversionModel& m = model_;
    bindings_ = {
        {L"C/Y", kFieldInteger, L"WSICon_CY", [&m] { return double(m.compoundings); },
         [&m](double v) {
             // No compounding at all has no rate: 0 would divide by zero.
             if (v < 1 || v > 32767) return 0;
             m.compoundings = int(v);
             return 1;
         },
         nullptr, L"1 to 32767"},
        {L"NOM", kFieldPercent, L"WSICon_NOM", [&m] { return m.nominal; }, StoreInto(m.nominal),
         [&m] { return m.SolveNominal(); }, L"a number"},
        {L"EFF", kFieldPercent, L"WSICon_EFF", [&m] { return m.effective; }, StoreInto(m.effective),
         [&m] { return m.SolveEffective(); }, L"a number"},
    };
}
