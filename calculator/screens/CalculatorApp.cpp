// The calculator program's entry: the main dialog run for the whole life.
#include "MainDialog.h"
#include "platform/classlib/CWinApp.h"

namespace {

const wchar_t kMainClass[] = L"AbacorMain";

class CalculatorApp : public CWinApp {
public:
    // One calculator: a second start brings the first one forward.
    BOOL CheckSingleInstance() override
    {
        HWND other = FindWindowW(kMainClass, nullptr);
        if (!other) return TRUE;
        SetForegroundWindow(other);
        return FALSE;
    }

    // The main dialog and its windows are the program's own classes; the options and worksheets that use
    // common controls have them initialized when they are made.
    BOOL InitCommonControlsAtStart() const override { return FALSE; }

    BOOL InitInstance() override
    {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        // The main dialog's own class, so that other programs and tests can find it.
        WNDCLASSW wc = {};
        GetClassInfoW(nullptr, L"#32770", &wc);
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kMainClass;
        RegisterClassW(&wc);
        MainDialog* dialog = MainDialog::GetInstance();
        m_pMainWnd = dialog;
        dialog->DoModal();
        m_pMainWnd = nullptr;
        MainDialog::DestroyInstance();
        return FALSE;
    }
};

CalculatorApp g_app;

} // namespace
