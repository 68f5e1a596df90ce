// The default bodies of the panel interfaces: what a pane that overrides only the required operations answers.
#include "explorer/panels/tests/StubPane.h"

#include <gtest/gtest.h>

namespace {

// A pane with only the operations every pane must implement.
class MinimalPane : public CStubPane {
public:
    MinimalPane() : CStubPane(ePaneListB) {}
    // Counts instead of applying anything, so a test can tell that the call arrived and how often.
    void ApplySettings() override { ++applied; }

    int applied = 0;
};

} // namespace

TEST(CPanel, QueriesAnswerNoByDefault)
{
    // A table of member pointers lets one loop ask all six queries; the name tells which one
    // failed.
    struct Case {
        const char* name;
        BOOL (CPanel::*query)();
    } cases[] = {
        {"CanCut", &CPanel::CanCut},       {"CanCopy", &CPanel::CanCopy},     {"CanDelete", &CPanel::CanDelete},
        {"CanGoUp", &CPanel::CanGoUp},     {"CanGoBack", &CPanel::CanGoBack}, {"CanGoForward", &CPanel::CanGoForward},
    };
    MinimalPane pane;
    // Calls go through the base type, as code that knows only CPanel would make them.
    CPanel& panel = pane;
    for (const Case& c : cases) EXPECT_EQ(FALSE, (panel.*c.query)()) << c.name;
}

TEST(CPanel, RecycledItemsAreNotAddedByDefault)
{
    MinimalPane pane;
    CPanel& panel = pane;
    // Zeroed because the refusal must not depend on what the find data holds.
    WIN32_FIND_DATAW found = {};
    EXPECT_EQ(FALSE, panel.AddRecycledFile(L"\\RecycleBin\\1.dat", L"\\My Documents\\a.txt", found));
    EXPECT_EQ(FALSE, panel.AddRecycledFolder(L"\\RecycleBin\\2", L"\\My Documents\\Old", found));
}

TEST(CPanel, ANewPaneHasItsIdNoOwnerAndAPendingFont)
{
    MinimalPane pane;
    EXPECT_EQ(ePaneListB, pane.m_nPaneId);
    EXPECT_EQ(nullptr, pane.m_pOwner);
    EXPECT_TRUE(pane.m_bFontPending) << "the first Show applies the font";
}

TEST(CPanel, SetFontPendingStoresTheFlag)
{
    MinimalPane pane;
    CPanel& panel = pane;
    // FALSE comes first because a new pane starts with the flag set; in this order each call has
    // to change the value, so a setter that did nothing would fail at once.
    panel.SetFontPending(FALSE);
    EXPECT_FALSE(pane.m_bFontPending);
    panel.SetFontPending(TRUE);
    EXPECT_TRUE(pane.m_bFontPending);
}

TEST(CPanel, ReloadSettingsAppliesTheSettings)
{
    MinimalPane pane;
    CPanel& panel = pane;
    // The count must be exactly 1: the default body has to reach the pane's own ApplySettings, and
    // not twice.
    panel.ReloadSettings();
    EXPECT_EQ(1, pane.applied);
}
