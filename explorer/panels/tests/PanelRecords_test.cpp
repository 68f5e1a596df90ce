// The shared panel records: label-editable kinds, the tree item reset and the state of new records.
#include "explorer/panels/PanelRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

// Pins down the shared panel records: which item kinds have editable labels, what a reset tree
// record holds, and how new records start.
TEST(PanelRecords, LabelsOfFoldersFilesArchivesKeysAndValuesAreEditable)
{
    const int editable[] = {eItemFolder, eItemFile, eItemZip, eItemRegKey, eItemRegValue};
    // Runs over a whole span of numbers, not just the editable ones, so a kind that becomes
    // editable by mistake fails too.
    for (int kind = -1; kind <= 17; ++kind) {
        bool expected = std::find(std::begin(editable), std::end(editable), kind) != std::end(editable);
        EXPECT_EQ(expected, IsLabelEditable(kind) != FALSE) << "kind " << kind;
    }
}

TEST(PanelRecords, ResetTreeItemDataClearsEveryFieldToTheDefaultIcon)
{
    // Lives on the stack, so the reset may only drop the pointer to it, never free it.
    int detail = 0;
    TREEITEMDATA record;
    record.kind = eItemRegKey;
    record.image = 3;
    record.selectedImage = 4;
    record.label = L"Software";
    record.filled = 1;
    // A made-up handle that no tree ever sees; it only has to differ from null.
    record.placeholder = reinterpret_cast<HTREEITEM>(0x1234);
    record.data = &detail;

    ResetTreeItemData(record);

    EXPECT_EQ(eItemNone, record.kind);
    EXPECT_EQ(18, record.image);
    EXPECT_EQ(18, record.selectedImage);
    EXPECT_TRUE(record.label.IsEmpty());
    EXPECT_EQ(0u, record.filled);
    EXPECT_EQ(nullptr, record.placeholder);
    EXPECT_EQ(nullptr, record.data);
}

TEST(PanelRecords, NewRecordsAreEmpty)
{
    // Declared without an initializer, so the zeros checked below must come from the record type
    // itself.
    NAVRECORD nav;
    EXPECT_EQ(0, nav.kind);
    EXPECT_EQ(0, nav.param);
    EXPECT_TRUE(nav.path.IsEmpty());

    LISTITEM row;
    EXPECT_EQ(eItemNone, row.kind);
    EXPECT_EQ(nullptr, row.detail);

    FSITEMINFO info;
    EXPECT_EQ(-1, info.icon) << "icons are looked up later";
}
