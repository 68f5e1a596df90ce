// The appointments the agenda shows: up to 50 copies kept in start order.
#pragma once
#include <windows.h>

struct AppointmentRecord {
    SYSTEMTIME start;
    SYSTEMTIME end;
    DWORD allDay;          // non-zero for an all-day appointment
    wchar_t subject[128];  // at most 127 characters and a terminator
    wchar_t location[128];
};

class AppointmentList {
public:
    static constexpr int kCapacity = 50;

    AppointmentList() = default;
    ~AppointmentList() { Clear(); }
    AppointmentList(const AppointmentList&) = delete;
    AppointmentList& operator=(const AppointmentList&) = delete;

    void Clear();
    // A copy goes after every record with the same or an earlier start; 0 when full or for null.
    int Insert(const AppointmentRecord* record);
    const AppointmentRecord* Get(int index) const;
    int Count() const { return count_; }

private:
    AppointmentRecord* records_[kCapacity] = {};
    int count_ = 0;
};
