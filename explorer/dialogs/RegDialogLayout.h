// The layout the registry dialogs share: a name label and field, optionally a value label and field, rows of
// the dialog's own, then OK and Cancel, in the portrait, landscape and square places of those dialogs.
#pragma once
#include "explorer/core/DlgLayoutTables.h"

enum RegDialogShape : int {
    eRegShapePortrait = 0,
    eRegShapeLandscape = 1,
    eRegShapeSquare = 2,
};

struct RegDialogFields {
    UINT nameLabelId, nameId;
    UINT valueId;                   // 0: no value label and field
    DWORD valueWidth[3];            // by shape; 0 for the shape's full width
    DWORD valueHeight[3];
    DWORD_PTR okButton, cancelButton;
};

// Fills the table of one shape: the fields, then `extra` (entries of the dialog's own), then OK and Cancel and
// the end mark. The table must hold 7 entries more than `extraCount`.
void FillRegDialogTable(DlgLayoutEntry* table, int shape, const RegDialogFields& fields, const DlgLayoutEntry* extra,
                        int extraCount);
