/*
 * Serves the calendar fixture's appointments through COM-style interfaces. Logon reads the file
 * into the application object, GetDefaultFolder copies the appointments into a folder, and
 * get_Items copies them again into a collection, which Restrict, Sort and Item then filter, order
 * and hand out. Because each object holds its own copy, a later Logon or Sort leaves the objects
 * already handed out as they were. Failures the fixture asks for appear at the matching step:
 * logon, folder or items.
 */
#include "platform/pim/CalendarStore.h"

#include "platform/pim/CalendarFixture.h"
#include "platform/pim/CalendarLog.h"
#include "platform/pim/CivilDate.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Changed in an object's constructor and destructor, not in AddRef and Release, so an object with
// many references still counts once.
LONG g_objects = 0;

// Reference counting and QueryInterface for an object of one interface.
template <class Interface>
class ComObject : public Interface {
public:
    ComObject() { InterlockedIncrement(&g_objects); }
    virtual ~ComObject() { InterlockedDecrement(&g_objects); }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        // A class that does not override Iid() answers IUnknown alone.
        if (iid != IID_IUnknown && iid != Iid()) return E_NOINTERFACE;
        *out = static_cast<Interface*>(this);
        this->AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&refs_);
        // The result is kept in left because refs_ is gone after the delete; the virtual
        // destructor lets the delete reach the derived class's members.
        if (left == 0) delete this;
        return ULONG(left);
    }

protected:
    virtual const IID& Iid() const { return IID_IUnknown; }

private:
    // Starts at 1 for whoever called new, so the methods below hand out new objects without an
    // AddRef.
    LONG refs_ = 1;
};

using Appointments = std::vector<StoredAppointment>;

class Appointment : public ComObject<IAppointment> {
public:
    explicit Appointment(const StoredAppointment& a) : a_(a) {}
    HRESULT STDMETHODCALLTYPE get_Start(DATE* v) override { return v ? (*v = a_.start, S_OK) : E_POINTER; }
    HRESULT STDMETHODCALLTYPE get_End(DATE* v) override { return v ? (*v = a_.end, S_OK) : E_POINTER; }
    HRESULT STDMETHODCALLTYPE get_AllDayEvent(VARIANT_BOOL* v) override
    {
        return v ? (*v = a_.allDay ? VARIANT_TRUE : VARIANT_FALSE, S_OK) : E_POINTER;
    }
    HRESULT STDMETHODCALLTYPE get_Subject(BSTR* v) override { return Text(a_.subject, v); }
    HRESULT STDMETHODCALLTYPE get_Location(BSTR* v) override { return Text(a_.location, v); }

private:
    // The caller owns the returned string. An empty text still gets an allocated BSTR, so null
    // here means that memory ran out.
    static HRESULT Text(const std::wstring& text, BSTR* v)
    {
        if (!v) return E_POINTER;
        *v = SysAllocStringLen(text.data(), UINT(text.size()));
        return *v ? S_OK : E_OUTOFMEMORY;
    }
    StoredAppointment a_;
};

class ItemCollection : public ComObject<IPOutlookItemCollection> {
public:
    explicit ItemCollection(Appointments items) : items_(std::move(items)) {}
    HRESULT STDMETHODCALLTYPE put_IncludeRecurrences(VARIANT_BOOL include) override
    {
        recurrences_ = include != VARIANT_FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Restrict(BSTR restriction, IPOutlookItemCollection** result) override
    {
        if (!result) return E_POINTER;
        *result = nullptr;
        double from, to;
        // Null is tested before the text becomes a std::wstring; from and to hold values only once
        // the parse has succeeded.
        if (!restriction || !ParseRestriction(restriction, &from, &to)) return E_INVALIDARG;
        // put_IncludeRecurrences has to come before this call: a weekly series of 10 gives up to
        // 10 entries with the flag set, at most its first without. Entries kept are single
        // appointments, so setting the flag on the result expands nothing more.
        Appointments kept = OccurrencesBetween(items_, from, to, recurrences_);
        *result = new ItemCollection(std::move(kept));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Sort(BSTR property, VARIANT_BOOL descending) override
    {
        if (!property || std::wstring(property) != L"[Start]") return E_INVALIDARG;
        SortByStart(items_, descending != VARIANT_FALSE);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Item(int index, IAppointment** item) override
    {
        if (!item) return E_POINTER;
        *item = nullptr;
        // Indexes count from 1: with 3 items, 1 to 3 are valid while 0 and 4 are refused. Testing
        // for less than 1 first keeps a negative index from turning into a huge size_t.
        if (index < 1 || size_t(index) > items_.size()) return E_INVALIDARG;
        *item = new Appointment(items_[size_t(index) - 1]);
        return S_OK;
    }

private:
    Appointments items_;
    bool recurrences_ = false;
};

class CalendarFolder : public ComObject<IFolder> {
public:
    CalendarFolder(Appointments items, bool failItems) : items_(std::move(items)), failItems_(failItems) {}
    HRESULT STDMETHODCALLTYPE get_Items(IPOutlookItemCollection** items) override
    {
        if (!items) return E_POINTER;
        *items = failItems_ ? nullptr : new ItemCollection(items_);
        return failItems_ ? E_FAIL : S_OK;
    }

private:
    Appointments items_;
    bool failItems_;
};

class Application : public ComObject<IPOutlookApp> {
public:
    HRESULT STDMETHODCALLTYPE Logon(LONG_PTR) override
    {
        fixture_ = ReadCalendarFixture(kCalendarFile);
        if (fixture_.readError) return HRESULT_FROM_WIN32(fixture_.readError);
        // Repairs are logged before failLogon is looked at, so a logon the fixture makes fail
        // still records the damaged lines.
        LogCalendarRepairs(fixture_.repairs);
        loggedOn_ = !fixture_.failLogon;
        return loggedOn_ ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE Logoff() override
    {
        const bool was = loggedOn_;
        loggedOn_ = false;
        return was ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE GetDefaultFolder(int folder, IFolder** result) override
    {
        if (!result) return E_POINTER;
        *result = nullptr;
        // failItems is not tested here but passed to the folder, so that the failure shows only at
        // get_Items.
        if (!loggedOn_ || folder != olFolderCalendar || fixture_.failFolder) return E_FAIL;
        *result = new CalendarFolder(fixture_.appointments, fixture_.failItems);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SystemTimeToVariantTime(SYSTEMTIME* time, DATE* date) override
    {
        if (!time || !date) return E_POINTER;
        return CivilTimeToOleDate(*time, date) ? S_OK : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE VariantTimeToSystemTime(DATE date, SYSTEMTIME* time) override
    {
        if (!time) return E_POINTER;
        return OleDateToCivilTime(date, time) ? S_OK : E_INVALIDARG;
    }

protected:
    const IID& Iid() const override { return IID_IPOutlookApp; }

private:
    CalendarFixture fixture_;
    bool loggedOn_ = false;
};

} // namespace

IPOutlookApp* CreateCalendarApplication() { return new Application(); }

LONG CalendarObjectCount() { return g_objects; }
