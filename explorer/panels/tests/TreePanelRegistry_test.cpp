// The tree pane's registry nodes: the registry node with the four root keys, keys filled on expand and sorted,
// a key found by its path however deep, and the tree's choice reaching a list pane.
#include "TreePaneTest.h"
#include "explorer/core/Cfg.h"
#include "explorer/core/RegistryHelpers.h"
#include "explorer/core/Settings.h"
#include "explorer/panels/RegItemInfo.h"
#include "platform/testing/GuiDriver.h"
#include "platform/wince/DeviceRegistry.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

const wchar_t kKey[] = L"\\Software\\FerrovaneRegTreeTests";

class TreePanelRegistry : public TreePaneTest {
protected:
    void SetUp() override
    {
        SetProfileDefaults();
        CeRegDeleteKey(HKEY_CURRENT_USER, kKey);
        for (const wchar_t* sub : {L"\\beta", L"\\Alpha", L"\\Alpha\\Inner", L"\\Alpha\\Inner\\Deepest"})
            ASSERT_EQ(0, CreateRegKey((std::wstring(kKey) + sub).c_str(), HKEY_CURRENT_USER));
        ASSERT_TRUE(m_host.Open());
        PumpMessagesFor(100);
    }
    void TearDown() override { CeRegDeleteKey(HKEY_CURRENT_USER, kKey); }

    const TREEKEYINFO* Key(HTREEITEM node) { return static_cast<TREEKEYINFO*>(Tree().GetNodeRecord(node)->data); }
};

TEST_F(TreePanelRegistry, RegistryNodeHoldsTheFourRootKeys)
{
    HTREEITEM registry = Tree().GetRegistryNode();
    ASSERT_NE(nullptr, registry);
    EXPECT_EQ(std::wstring(CCfg::GetDeviceName()) + L" Registry", (const wchar_t*)Tree().GetItemText(registry));
    EXPECT_EQ((std::vector<std::wstring>{L"HKEY_CLASSES_ROOT", L"HKEY_CURRENT_USER", L"HKEY_LOCAL_MACHINE",
                                         L"HKEY_USERS"}),
              Children(registry));
    HTREEITEM machine = Tree().GetRootKeyNode(HKEY_LOCAL_MACHINE);
    ASSERT_NE(nullptr, machine);
    EXPECT_EQ(HKEY_LOCAL_MACHINE, Key(machine)->root);
    EXPECT_EQ((ULONG_PTR)0xFFFFFFFF80000002ull, (ULONG_PTR)Key(machine)->root) << "sign-extended";
    Tree().ShowRegistryRoot();
    EXPECT_EQ(registry, Tree().GetSelectedItem());
    EXPECT_TRUE(Tree().GetItemState(registry, TVIS_EXPANDED) & TVIS_EXPANDED);
}

TEST_F(TreePanelRegistry, KeysAreFilledOnExpandAndFoundByPathAtAnyDepth)
{
    // Never expanded before: the walk fills every key on the way.
    Tree().ShowRegistryKey(HKEY_CURRENT_USER, (std::wstring(kKey) + L"\\Alpha\\Inner\\Deepest").c_str());
    HTREEITEM selected = Tree().GetSelectedItem();
    ASSERT_NE(nullptr, selected);
    EXPECT_EQ(L"Deepest", std::wstring(Tree().GetItemText(selected)));
    EXPECT_EQ(std::wstring(kKey) + L"\\Alpha\\Inner\\Deepest", (const wchar_t*)Key(selected)->path);
    EXPECT_EQ(eItemRegKey, Tree().GetNodeRecord(selected)->kind);
    HTREEITEM ours = Tree().OpenKeyPath(Tree().GetRootKeyNode(HKEY_CURRENT_USER), kKey);
    ASSERT_NE(nullptr, ours);
    EXPECT_EQ((std::vector<std::wstring>{L"Alpha", L"beta"}), Children(ours)) << "sorted without case";
    // A trailing backslash and other case find the same key; a missing one finds nothing.
    EXPECT_EQ(ours, Tree().OpenKeyPath(Tree().GetRootKeyNode(HKEY_CURRENT_USER),
                                       L"\\software\\FERROVANEREGTREETESTS\\"));
    EXPECT_EQ(nullptr, Tree().OpenKeyPath(Tree().GetRootKeyNode(HKEY_CURRENT_USER), L"\\Software\\NoSuchKeyHere"));
}

TEST_F(TreePanelRegistry, KeysDeletedByAnotherProgramLeaveTheTree)
{
    const std::wstring alpha = std::wstring(kKey) + L"\\Alpha";
    Tree().ShowRegistryKey(HKEY_CURRENT_USER, (alpha + L"\\Inner\\Deepest").c_str());
    ASSERT_EQ(L"Deepest", std::wstring(Tree().GetItemText(Tree().GetSelectedItem())));
    ASSERT_EQ(0, CeRegDeleteKey(HKEY_CURRENT_USER, (alpha + L"\\Inner").c_str()));
    // Shown again (Back, or the list's place): the nearest key left, which no longer holds the deleted one.
    Tree().ShowRegistryKey(HKEY_CURRENT_USER, (alpha + L"\\Inner\\Deepest").c_str());
    HTREEITEM selected = Tree().GetSelectedItem();
    ASSERT_NE(nullptr, selected);
    EXPECT_EQ(alpha, (const wchar_t*)Key(selected)->path);
    EXPECT_EQ(std::vector<std::wstring>{}, Children(selected));
    ASSERT_EQ(0, CeRegDeleteKey(HKEY_CURRENT_USER, alpha.c_str()));
    Tree().ShowRegistryKey(HKEY_CURRENT_USER, kKey);
    EXPECT_EQ((std::vector<std::wstring>{L"beta"}), Children(Tree().GetSelectedItem()));
}

} // namespace
