// A tree control's children read by their labels, for the tests of the tree pane and the folder field's tree.
#pragma once
#include "platform/classlib/CTreeCtrl.h"

#include <string>
#include <vector>

// The labels of a node's children, in the tree's order.
std::vector<std::wstring> ChildLabels(const CTreeCtrl& tree, HTREEITEM node);
// The node's child of the label, or null.
HTREEITEM ChildByLabel(const CTreeCtrl& tree, HTREEITEM node, const std::wstring& label);
