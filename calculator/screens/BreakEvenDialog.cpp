// The break-even worksheet's rows; each is solved by Calc.
#include "BreakEvenDialog.h"

// Fills the worksheet's table of five rows over one shared model: each row has a getter that reads
// its model field, a store for an entry and a solver call on the same model.
BreakEvenDialog::BreakEvenDialog(SkinBitmap* background) : BoundWorksheet(background, {})
{
    // The lambdas hold this reference to the member itself, so a copied dialog would still work on
    // the first one's model.
    BreakEvenModel& m = model_;
    // Set here, not in the base initializer, since model_ is constructed after the base.
    bindings_ = {
        {L"PFT", kFieldMoney, L"WSBrkE_PFT", [&m] { return m.profit; }, StoreInto(m.profit),
         [&m] { return m.SolveProfit(); }, L"a number"},
        {L"Price", kFieldMoney, L"WSBrkE_Price", [&m] { return m.price; }, StoreInto(m.price),
         [&m] { return m.SolvePrice(); }, L"a number"},
        {L"FCost", kFieldMoney, L"WSBrkE_FCost", [&m] { return m.fixedCost; }, StoreInto(m.fixedCost),
         [&m] { return m.SolveFixedCost(); }, L"a number"},
        {L"VCost", kFieldMoney, L"WSBrkE_VCost", [&m] { return m.variableCost; }, StoreInto(m.variableCost),
         [&m] { return m.SolveVariableCost(); }, L"a number"},
        {L"Qnty", kFieldPlain, L"WSBrkE_Qnty", [&m] { return m.quantity; }, StoreInto(m.quantity),
         [&m] { return m.SolveQuantity(); }, L"a number"},
    };
}
