// Tree children by label.
#include "explorer/panels/tests/TreeLabels.h"

// Walks a node's direct children from sibling to sibling, either collecting their labels or
// stopping at the first match.
std::vector<std::wstring> ChildLabels(const CTreeCtrl& tree, HTREEITEM node)
{
    std::vector<std::wstring> labels;
    for (HTREEITEM c = tree.GetChildItem(node); c; c = tree.GetNextSiblingItem(c))
        labels.push_back((const wchar_t*)tree.GetItemText(c));
    return labels;
}

// The comparison is exact, case included; among equal labels the first child wins.
HTREEITEM ChildByLabel(const CTreeCtrl& tree, HTREEITEM node, const std::wstring& label)
{
    for (HTREEITEM c = tree.GetChildItem(node); c; c = tree.GetNextSiblingItem(c))
        if (label == (const wchar_t*)tree.GetItemText(c)) return c;
    return nullptr;
}
