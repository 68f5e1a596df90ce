// The registry-change list: one call per registered pane, registration changes during a broadcast.
#include "explorer/panels/RegChangeList.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Checks the registration list with panes that append their one-letter name to a shared string, so
// the text shows who was called and in what order. That string is cleared before each measured
// broadcast, and a pane can remove or add another from inside its own call.
std::string g_calls;

class Pane : public CRegChangeListener {
public:
    // list may stay null only when remove and add are null too, as RegistryChanged uses it
    // unchecked.
    explicit Pane(char name, CRegChangeList* list = nullptr, Pane* remove = nullptr, Pane* add = nullptr)
        : m_name(name), m_list(list), m_remove(remove), m_add(add) {}
    void RegistryChanged() override
    {
        g_calls += m_name;
        if (m_remove) m_list->Remove(m_remove);
        if (m_add) m_list->Add(m_add);
    }

private:
    char m_name;
    CRegChangeList* m_list;
    Pane* m_remove;
    Pane* m_add;
};

} // namespace

TEST(CRegChangeList, EachPaneOnceInRegistrationOrder)
{
    g_calls.clear();
    CRegChangeList list;
    EXPECT_EQ(&list, GetRegChangeList());
    Pane a('a'), b('b');
    list.Add(&b);
    list.Add(&a);
    // The repeated registration neither duplicates b nor moves it behind a: "ba", not "bab" or
    // "ab".
    list.Add(&b);
    list.NotifyAll();
    EXPECT_EQ("ba", g_calls);
}

TEST(CRegChangeList, ChangesDuringABroadcastApplyAtOnceToRemovalsAndNextTimeToAdditions)
{
    g_calls.clear();
    CRegChangeList list;
    Pane late('l'), doomed('d');
    Pane first('f', &list, &doomed, &late);
    list.Add(&first);
    list.Add(&doomed);
    // first takes doomed out before its turn and adds late, which has to wait: "f".
    list.NotifyAll();
    EXPECT_EQ("f", g_calls);
    g_calls.clear();
    list.NotifyAll();
    EXPECT_EQ("fl", g_calls);
}

TEST(CRegChangeList, ThePublishedPointerEndsWithTheList)
{
    {
        CRegChangeList list;
        CRegChangeList::ResetInstance();
        EXPECT_EQ(nullptr, GetRegChangeList());
    }
    {
        CRegChangeList list;
    }
    EXPECT_EQ(nullptr, GetRegChangeList());
}
