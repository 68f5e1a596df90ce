// The calendar store's in-process server entry points (class factory of the application object).
#include "platform/pim/CalendarStore.h"

namespace {

// Raised and lowered by LockServer; together with the object count it keeps the module loaded.
LONG g_locks = 0;

class ApplicationFactory : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = (iid == IID_IUnknown || iid == IID_IClassFactory) ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    // The counts are constants because the one factory is a static object that no Release
    // destroys. That is also why QueryInterface hands out the pointer without an AddRef.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        IPOutlookApp* app = CreateCalendarApplication();
        const HRESULT hr = app->QueryInterface(iid, out);
        // Gives up the creation reference. On success the caller's reference from QueryInterface
        // keeps the object; if the interface was refused, none is left to the caller.
        app->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override
    {
        if (lock) InterlockedIncrement(&g_locks);
        else InterlockedDecrement(&g_locks);
        return S_OK;
    }
};

ApplicationFactory g_factory;

} // namespace

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (clsid != CLSID_Application) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(iid, out);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    // One live object or one lock is enough to answer S_FALSE.
    return CalendarObjectCount() == 0 && g_locks == 0 ? S_OK : S_FALSE;
}
