// Scripted answers to the explorer's dialogs and boxes.
#include "DialogScript.h"

#include "explorer/core/Cfg.h"
#include "platform/wince/DeviceRegistry.h"

#include <commctrl.h>

namespace dialog_script {

namespace {

// Drives dialogs from inside their modal loops and stands in for message boxes, so that a blocking
// DoModal can be tested on one thread. Script keeps a queue of steps that a thread timer works off
// in order, looking windows up among those of the current thread. ClickWhenShown instead hooks
// window activation and starts a timer on the window itself. Both keep their state in statics,
// because the system callbacks carry no object pointer, so just one object of each can be in use
// at a time.
struct FindRequest {
    const wchar_t* title;
    int controlId;
    HWND found;
};

// Returning TRUE goes on to the next window and FALSE stops at the first match. A window disabled
// by its modal child is skipped, so a step aimed at the parent waits until the child has closed.
BOOL CALLBACK MatchWindow(HWND window, LPARAM param)
{
    FindRequest* request = reinterpret_cast<FindRequest*>(param);
    if (!IsWindowVisible(window) || !IsWindowEnabled(window)) return TRUE;
    if (request->title) {
        wchar_t text[128] = {};
        GetWindowTextW(window, text, 128);
        if (wcscmp(text, request->title) != 0) return TRUE;
    }
    if (request->controlId && !GetDlgItem(window, request->controlId)) return TRUE;
    request->found = window;
    return FALSE;
}

HWND Find(const wchar_t* title, int controlId)
{
    FindRequest request = {title, controlId, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), MatchWindow, reinterpret_cast<LPARAM>(&request));
    return request.found;
}

int g_answer = 1;

int Record(const MessageBoxRequest& request, BOOL& rememberTicked)
{
    rememberTicked = FALSE;
    Boxes().push_back({request.type, request.text.str(), request.title.str(), request.subtitle.str()});
    return g_answer;
}

} // namespace

std::vector<std::function<bool()>> Script::s_steps;

HWND FindOwnWindow(const wchar_t* title)
{
    return Find(title, 0);
}

HWND FindWindowWithControl(int controlId)
{
    return Find(nullptr, controlId);
}

Script::Script()
{
    s_steps.clear();
    // With no window given, the timer belongs to the thread, so whichever message loop is running
    // dispatches Tick, a dialog's modal loop included.
    m_timer = SetTimer(nullptr, 0, 5, Tick);
}

Script::~Script()
{
    KillTimer(nullptr, m_timer);
    s_steps.clear();
}

void Script::Add(std::function<bool()> step)
{
    s_steps.push_back(std::move(step));
}

void Script::OnDialog(const wchar_t* title, std::function<void(HWND)> act)
{
    std::wstring wanted = title;
    Add([wanted, act]() {
        HWND dialog = FindOwnWindow(wanted.c_str());
        if (!dialog) return false;
        act(dialog);
        return true;
    });
}

void CALLBACK Script::Tick(HWND, UINT, UINT_PTR, DWORD)
{
    if (s_steps.empty()) return;
    // The step may open a modal loop that ticks again: take it off first.
    std::function<bool()> step = s_steps.front();
    s_steps.erase(s_steps.begin());
    // An unfinished step goes back to the front to keep the order: with A and B queued, A
    // returning false leaves A, then B.
    if (!step()) s_steps.insert(s_steps.begin(), step);
}

int ClickWhenShown::s_controlId = 0;
int ClickWhenShown::s_buttonId = 0;
UINT ClickWhenShown::s_delay = 0;
bool ClickWhenShown::s_clicked = false;
std::function<bool()> ClickWhenShown::s_ready;

ClickWhenShown::ClickWhenShown(int controlId, int buttonId, UINT delayMs, std::function<bool()> ready)
{
    s_controlId = controlId;
    s_buttonId = buttonId;
    s_delay = delayMs;
    s_clicked = false;
    s_ready = std::move(ready);
    m_hook = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
}

ClickWhenShown::~ClickWhenShown()
{
    UnhookWindowsHookEx(m_hook);
    s_ready = nullptr;
}

LRESULT CALLBACK ClickWhenShown::Hook(int code, WPARAM wParam, LPARAM lParam)
{
    HWND window = reinterpret_cast<HWND>(wParam);
    // Setting the same timer id again replaces the pending timer, so a second activation restarts
    // the delay rather than adding a click.
    if (code == HCBT_ACTIVATE && GetDlgItem(window, s_controlId)) SetTimer(window, 0x5C71, s_delay, Fire);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK ClickWhenShown::Fire(HWND window, UINT, UINT_PTR id, DWORD)
{
    KillTimer(window, id);
    if (s_clicked) return;
    if (s_ready && !s_ready()) {
        SetTimer(window, id, 20, Fire);
        return;
    }
    // Set before sending, because the button's handler may pump messages and let another timer
    // reach this function.
    s_clicked = true;
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(s_buttonId, BN_CLICKED), (LPARAM)GetDlgItem(window, s_buttonId));
}

void ResetSettings()
{
    // Deleted first, so that the loads find nothing left from an earlier test to save back.
    CeRegDeleteKey(HKEY_LOCAL_MACHINE, L"Software\\Kessrow");
    LoadCurrentProfile();
    LoadProfileSettings();
    SaveProfileSettings();
}

void ShowSheetPage(HWND sheet, int index)
{
    HWND tabs = FindWindowExW(sheet, nullptr, WC_TABCONTROLW, nullptr);
    SendMessageW(tabs, TCM_SETCURSEL, index, 0);
    // TCM_SETCURSEL changes the tab without sending TCN_SELCHANGE, so the sheet is told by hand.
    NMHDR notify = {tabs, (UINT_PTR)GetDlgCtrlID(tabs), (UINT)TCN_SELCHANGE};
    SendMessageW(sheet, WM_NOTIFY, notify.idFrom, (LPARAM)&notify);
}

void FillPassword(HWND dialog, const wchar_t* password, const wchar_t* confirm, bool deleteSource, int button)
{
    SetDlgItemTextW(dialog, 1026, password);
    if (confirm) SetDlgItemTextW(dialog, 1028, confirm);
    CheckDlgButton(dialog, 1029, deleteSource ? BST_CHECKED : BST_UNCHECKED);
    // Posted so that a warning or the end of the dialog is handled in the dialog's loop, not
    // inside the script step.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(dialog, button));
}

void RecordBoxes(int answer)
{
    g_answer = answer;
    Boxes().clear();
    SetMessageBoxPresenter(Record);
}

std::vector<RecordedBox>& Boxes()
{
    static std::vector<RecordedBox> boxes;
    return boxes;
}

bool PickFolderInTree(HWND dialog, int fieldId, const wchar_t* name)
{
    HWND field = GetDlgItem(dialog, fieldId);
    RECT client;
    GetClientRect(field, &client);
    // Aims at the middle of the drop-down button: with a client width of 200, an edge of 2 and a
    // scroll bar of 16, x is 200 - 2 - 8 = 190.
    const int x = client.right - GetSystemMetrics(SM_CXEDGE) - GetSystemMetrics(SM_CXVSCROLL) / 2;
    SendMessageW(field, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, client.bottom / 2));
    SendMessageW(field, WM_LBUTTONUP, 0, MAKELPARAM(x, client.bottom / 2));
    HWND tree = GetDlgItem(dialog, 4096);
    if (!tree || !IsWindowVisible(tree)) return false;
    HTREEITEM root = TreeView_GetRoot(tree);
    for (HTREEITEM item = TreeView_GetChild(tree, root); item; item = TreeView_GetNextSibling(tree, item))
        if (TreeItemText(tree, item) == name) return TreeView_SelectItem(tree, item) != FALSE;
    return false;
}

std::wstring TreeItemText(HWND tree, HTREEITEM item)
{
    wchar_t text[MAX_PATH] = {};
    TVITEMW data = {};
    data.mask = TVIF_TEXT;
    data.hItem = item;
    data.pszText = text;
    data.cchTextMax = MAX_PATH;
    TreeView_GetItem(tree, &data);
    return text;
}

} // namespace dialog_script
