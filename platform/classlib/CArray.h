// The class library's growable arrays.
#pragma once
#include "platform/classlib/CString.h"

#include <vector>

// Holds its items in one std::vector, where access by index goes through at(), so a negative or
// too large index throws std::out_of_range; adding, inserting or growing may move the items and
// leave earlier references and iterators dangling.
template <class T>
class CArray {
public:
    int GetSize() const { return (int)m_items.size(); }
    int GetCount() const { return (int)m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    int Add(const T& item)
    {
        m_items.push_back(item);
        return (int)m_items.size() - 1;
    }
    const T& GetAt(int index) const { return m_items.at(index); }
    T& ElementAt(int index) { return m_items.at(index); }
    void SetAt(int index, const T& item) { m_items.at(index) = item; }
    T& operator[](int index) { return m_items.at(index); }
    const T& operator[](int index) const { return m_items.at(index); }
    // A negative size empties the array; growing appends value-initialised items, so new numbers
    // are 0.
    void SetSize(int size) { m_items.resize(size < 0 ? 0 : size); }
    // The range must lie inside the array: with 5 items, index 3 allows a count of at most 2.
    void RemoveAt(int index, int count = 1) { m_items.erase(m_items.begin() + index, m_items.begin() + index + count); }
    // An index equal to the size appends.
    void InsertAt(int index, const T& item) { m_items.insert(m_items.begin() + index, item); }
    void RemoveAll() { m_items.clear(); }
    typename std::vector<T>::const_iterator begin() const { return m_items.begin(); }
    typename std::vector<T>::const_iterator end() const { return m_items.end(); }

private:
    std::vector<T> m_items;
};

using CStringArray = CArray<CString>;
using CDWordArray = CArray<DWORD>;
