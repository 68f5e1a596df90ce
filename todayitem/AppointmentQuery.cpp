/*
 * Fills the agenda's list from the Pocket Outlook calendar through COM. It logs on, limits the
 * calendar folder's items to a date range, sorts them by start and copies them one by one through
 * the caller's scratch record into the list. Once the logon has succeeded, every way out runs
 * through one cleanup block. COM must already be initialised on the calling thread.
 */
#include "AppointmentQuery.h"

#include "platform/pim/PimCalendar.h"
#include "platform/wince/DeviceClock.h"

#include <cstdio>
#include <cwchar>

namespace {

template <class T>
void ReleaseAndClear(T*& p)
{
    if (p) p->Release();
    p = nullptr;
}

// Takes over the string and frees it, null included. The buffer is emptied first because wcsncat
// appends; 127 characters plus its terminator fill the 128 exactly.
void CopyText(BSTR text, wchar_t (&out)[128])
{
    out[0] = 0;
    if (text) wcsncat(out, text, 127);
    SysFreeString(text);
}

// Fills the record from one appointment; false when its dates cannot be read.
bool ReadAppointment(IPOutlookApp* app, IAppointment* item, AppointmentRecord* r)
{
    DATE start = 0, end = 0;
    VARIANT_BOOL allDay = VARIANT_FALSE;
    if (FAILED(item->get_Start(&start)) || FAILED(app->VariantTimeToSystemTime(start, &r->start))) return false;
    // An unreadable end does not drop the appointment: it then ends when it starts.
    if (FAILED(item->get_End(&end)) || FAILED(app->VariantTimeToSystemTime(end, &r->end))) r->end = r->start;
    item->get_AllDayEvent(&allDay);
    r->allDay = allDay != VARIANT_FALSE ? 1 : 0;
    BSTR subject = nullptr, location = nullptr;
    item->get_Subject(&subject);
    item->get_Location(&location);
    CopyText(subject, r->subject);
    CopyText(location, r->location);
    return true;
}

} // namespace

int QueryAppointments(AppointmentRecord* scratch, AppointmentList* list)
{
    *scratch = AppointmentRecord{};
    IPOutlookApp* app = nullptr;
    if (FAILED(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                                reinterpret_cast<void**>(&app))) || !app) {
        list->Clear();
        return 0;
    }
    const HRESULT logon = app->Logon(0);
    if (FAILED(logon)) {
        app->Release();
        // A calendar held by another program is not an empty one: what was read last stays until it can be
        // read again.
        if (HRESULT_FACILITY(logon) != FACILITY_WIN32) list->Clear();
        return 0;
    }
    list->Clear();
    // Everything the cleanup touches is declared before the first goto, as C++ forbids jumping
    // past an initialisation; null marks what was never obtained.
    IFolder* folder = nullptr;
    IPOutlookItemCollection* all = nullptr;
    IPOutlookItemCollection* items = nullptr;
    int read = 0;
    SYSTEMTIME now, last;
    DATE today = 0;
    CeGetLocalTime(&now);
    wchar_t from[128] = {}, to[32] = {}, restriction[256] = {};
    BSTR text = nullptr, sortKey = nullptr;
    if (FAILED(app->GetDefaultFolder(olFolderCalendar, &folder)) || !folder) goto done;
    if (FAILED(folder->get_Items(&all)) || !all) goto done;
    if (FAILED(app->SystemTimeToVariantTime(&now, &today))) goto done;
    // Set before Restrict, so the filtered items include the single occurrences of recurring
    // appointments.
    all->put_IncludeRecurrences(VARIANT_TRUE);
    // A DATE counts days, so adding 30.0 moves 30 days ahead.
    if (FAILED(app->VariantTimeToSystemTime(today + 30.0, &last))) goto done;
    last.wHour = last.wMinute = last.wSecond = last.wMilliseconds = 0;
    if (!GetDateFormatW(0, DATE_SHORTDATE, &now, nullptr, from, 128) ||
        !GetDateFormatW(0, DATE_SHORTDATE, &last, nullptr, to, 32))
        goto done;
    _snwprintf(restriction, 255, L"[Start] >= \"%s\" and [End] <= \"%s\"", from, to);
    text = SysAllocString(restriction);
    sortKey = SysAllocString(L"[Start]");
    if (FAILED(all->Restrict(text, &items)) || !items) goto done;
    if (FAILED(items->Sort(sortKey, VARIANT_FALSE))) goto done;
    // The items come in start order, so once the list is full no later item can go in: reading stops there.
    for (int index = 1; list->Count() < AppointmentList::kCapacity; ++index) {
        IAppointment* item = nullptr;
        // The collection is numbered from 1 and its size is not asked: the first Item call that
        // fails or gives null ends the reading.
        if (FAILED(items->Item(index, &item)) || !item) break;
        if (ReadAppointment(app, item, scratch)) {
            list->Insert(scratch);
            read = 1;
        }
        item->Release();
    }
// Logoff matches the successful Logon and must come before the application object is released; the
// failed logon above releases without it.
done:
    SysFreeString(text);
    SysFreeString(sortKey);
    ReleaseAndClear(items);
    ReleaseAndClear(all);
    if (!read) list->Clear();
    if (folder) folder->Release();
    app->Logoff();
    app->Release();
    return read;
}
