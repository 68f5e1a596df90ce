// Operations on the shared panel records.
#include "explorer/panels/PanelRecords.h"

BOOL IsLabelEditable(int kind)
{
    return kind == eItemFolder || kind == eItemFile || kind == eItemZip || kind == eItemRegKey || kind == eItemRegValue;
}

void ResetTreeItemData(TREEITEMDATA& record)
{
    record = TREEITEMDATA();
}
