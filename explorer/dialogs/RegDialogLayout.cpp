// The registry dialogs' shared layout.
#include "explorer/dialogs/RegDialogLayout.h"

#include "explorer/core/StandardButton.h"
#include "explorer/resources/RegistryIds.h"

// Lays out a registry editor for one screen shape by appending rows to the caller's table in a
// fixed order and closing it with an all-zero row. The editors call it once per shape. Besides the
// extra rows it writes at most seven: two for the name, two for the value, OK, Cancel and the end
// row, so six extra rows need a table of 13.
void FillRegDialogTable(DlgLayoutEntry* table, int shape, const RegDialogFields& fields, const DlgLayoutEntry* extra,
                        int extraCount)
{
    const DWORD width = shape == eRegShapeLandscape ? 175 : 128;
    const DWORD okX = shape == eRegShapeLandscape ? 48 : 23, cancelX = shape == eRegShapeLandscape ? 94 : 70;
    const DWORD buttonY = shape == eRegShapePortrait ? 139 : shape == eRegShapeLandscape ? 93 : 94;
    int at = 0;
    table[at++] = {fields.nameLabelId, 5, 19, width, 7, 0, 0, 0};
    table[at++] = {fields.nameId, 5, 26, width, 11, 0, 0, 0};
    if (fields.valueId) {
        // A narrower width leaves room beside the field for a control from the extra rows.
        const DWORD valueWidth = fields.valueWidth[shape] ? fields.valueWidth[shape] : width;
        table[at++] = {IDC_REG_VALUE_LABEL, 5, 37, width, 7, 0, 0, 0};
        table[at++] = {fields.valueId, 5, 44, valueWidth, fields.valueHeight[shape], 0, 0, 0};
    }
    for (int i = 0; i < extraCount; ++i) table[at++] = extra[i];
    table[at++] = {IDC_REG_OK, okX, buttonY, 43, 13, eButtonOk, fields.okButton, 0};
    table[at++] = {IDC_REG_CANCEL, cancelX, buttonY, 43, 13, eButtonCancel, fields.cancelButton, 0};
    table[at] = {0, 0, 0, 0, 0, 0, 0, 0};
}
