// The storage layer's lists of records it owns (the raw cards, the volumes): emptied with their records
// deleted, and read by an index that is checked.
#pragma once
#include "explorer/core/AppLog.h"
#include "platform/classlib/CArray.h"

template <class T>
void DeleteRecords(CArray<T*>& records)
{
    for (T* record : records) delete record;
    records.RemoveAll();
}

// Null for an empty list, a negative index or one past the end; the last also logs `warning`.
template <class T>
T* RecordAt(const CArray<T*>& records, int index, const wchar_t* warning)
{
    if (records.IsEmpty() || index < 0) return nullptr;
    if (index >= records.GetSize()) {
        LogWarn(warning);
        return nullptr;
    }
    return records[index];
}
