// A broadcast list of listener interfaces: insertion order, no duplicates, not owned. Listeners may be
// added or removed while a broadcast runs: a listener removed is not called any more, one added is called
// from the next broadcast on.
#pragma once
#include <algorithm>
#include <vector>

template <class Listener>
class CListenerList {
public:
    // FALSE when the listener is null or already registered.
    bool Add(Listener* listener)
    {
        if (!listener || Contains(listener)) return false;
        m_listeners.push_back(listener);
        return true;
    }
    bool Remove(Listener* listener)
    {
        auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
        if (it == m_listeners.end()) return false;
        m_listeners.erase(it);
        return true;
    }
    bool Contains(Listener* listener) const
    {
        return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
    }
    int GetCount() const { return (int)m_listeners.size(); }
    void RemoveAll() { m_listeners.clear(); }

    // Calls the function with every listener registered when the broadcast started and still registered.
    template <class Fn>
    void ForEach(Fn&& fn) const
    {
        const std::vector<Listener*> snapshot = m_listeners;
        for (Listener* listener : snapshot)
            if (Contains(listener)) fn(*listener);
    }

private:
    std::vector<Listener*> m_listeners;
};
