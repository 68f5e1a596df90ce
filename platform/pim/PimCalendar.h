// The device calendar's object model as far as the suite calls it (our own declarations). The calendar
// store of this folder ("pimstore.dll") serves it in process.
#pragma once
#include <windows.h>
#include <oleauto.h>

// {05058F23-20BE-11D2-8F18-0000F87A4335}
inline const CLSID CLSID_Application = {0x05058F23, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
// {05058F22-20BE-11D2-8F18-0000F87A4335}
inline const IID IID_IPOutlookApp = {0x05058F22, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};

enum : int { olFolderCalendar = 9 };

// One appointment (or one occurrence of a recurring one). Strings are allocated for the caller.
struct IAppointment : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_Start(DATE* start) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_End(DATE* end) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AllDayEvent(VARIANT_BOOL* allDay) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Subject(BSTR* subject) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Location(BSTR* location) = 0;
};

struct IPOutlookItemCollection : IUnknown {
    // Occurrences of recurring appointments are listed by the next Restrict.
    virtual HRESULT STDMETHODCALLTYPE put_IncludeRecurrences(VARIANT_BOOL include) = 0;
    // "[Start] >= \"<short date>\" and [End] <= \"<short date>\"" in the user locale's short dates.
    // E_INVALIDARG for any other text.
    virtual HRESULT STDMETHODCALLTYPE Restrict(BSTR restriction, IPOutlookItemCollection** result) = 0;
    // "[Start]" only; stable, so equal starts keep their order.
    virtual HRESULT STDMETHODCALLTYPE Sort(BSTR property, VARIANT_BOOL descending) = 0;
    // 1-based; E_INVALIDARG past the end.
    virtual HRESULT STDMETHODCALLTYPE Item(int index, IAppointment** item) = 0;
};

struct IFolder : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_Items(IPOutlookItemCollection** items) = 0;
};

struct IPOutlookApp : IUnknown {
    // Reads the calendar. A calendar that is there but cannot be read now (another program holds it) fails
    // with the system's error as an HRESULT of FACILITY_WIN32; a refused logon fails with E_FAIL.
    virtual HRESULT STDMETHODCALLTYPE Logon(LONG_PTR window) = 0;
    virtual HRESULT STDMETHODCALLTYPE Logoff() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDefaultFolder(int folder, IFolder** result) = 0;
    // Years 1 to 9999; E_INVALIDARG outside.
    virtual HRESULT STDMETHODCALLTYPE SystemTimeToVariantTime(SYSTEMTIME* time, DATE* date) = 0;
    virtual HRESULT STDMETHODCALLTYPE VariantTimeToSystemTime(DATE date, SYSTEMTIME* time) = 0;
};
