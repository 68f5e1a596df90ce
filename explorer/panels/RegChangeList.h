// The registry-change broadcast: tells every registered pane that the registry editor changed a key or value.
#pragma once
#include "explorer/panels/ListenerList.h"
#include "explorer/panels/PanelInterfaces.h"

class CRegChangeList {
public:
    // Publishes itself as the program's list (GetRegChangeList) until destroyed.
    CRegChangeList();
    ~CRegChangeList();
    CRegChangeList(const CRegChangeList&) = delete;
    CRegChangeList& operator=(const CRegChangeList&) = delete;

    // Appends unless already registered.
    void Add(CRegChangeListener* listener);
    // A pane that goes away before the list does takes itself out.
    void Remove(CRegChangeListener* listener);
    int GetCount() const { return m_listeners.GetCount(); }
    // RegistryChanged on every listener, in registration order.
    void NotifyAll();

    // Clears the published pointer at program exit.
    static void ResetInstance();

private:
    CListenerList<CRegChangeListener> m_listeners;
};

// The program's list, or null when none exists.
CRegChangeList* GetRegChangeList();
