// Operations on the shared panel records.
#include "explorer/panels/PanelRecords.h"

BOOL IsParentKind(int kind)
{
    return kind == eItemParent || kind == eItemZipParent || kind == eItemRegParent;
}

BOOL IsLabelEditable(int kind)
{
    return kind == eItemFolder || kind == eItemFile || kind == eItemZip || kind == eItemRegKey || kind == eItemRegValue;
}

void ResetTreeItemData(TREEITEMDATA& record)
{
    // Assigning a default-built record takes every value from the initialisers in the type, so a
    // field added there is reset here too.
    record = TREEITEMDATA();
}
