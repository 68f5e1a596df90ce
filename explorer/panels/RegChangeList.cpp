// The registry-change broadcast list.
#include "explorer/panels/RegChangeList.h"

namespace {
CRegChangeList* g_pRegChangeList = nullptr;
}

CRegChangeList::CRegChangeList()
{
    // The list constructed last is the published one.
    g_pRegChangeList = this;
}

CRegChangeList::~CRegChangeList()
{
    // Withdraws the pointer only if it still names this list, so destroying an older list leaves a
    // newer one published.
    if (g_pRegChangeList == this) g_pRegChangeList = nullptr;
}

void CRegChangeList::Add(CRegChangeListener* listener)
{
    m_listeners.Add(listener);
}

void CRegChangeList::Remove(CRegChangeListener* listener)
{
    m_listeners.Remove(listener);
}

void CRegChangeList::NotifyAll()
{
    // Runs synchronously: the call returns after the listeners have handled the change.
    m_listeners.ForEach([](CRegChangeListener& listener) { listener.RegistryChanged(); });
}

void CRegChangeList::ResetInstance()
{
    g_pRegChangeList = nullptr;
}

CRegChangeList* GetRegChangeList()
{
    return g_pRegChangeList;
}
