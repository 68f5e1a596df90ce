// Window driving for tests; all waits pump messages so windows of this thread stay alive.
#include "platform/testing/GuiDriver.h"

#include "platform/shell/MenuBar.h"
#include "platform/testing/HostCommand.h"
#include "platform/testing/TestDevice.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

void PumpMessagesFor(DWORD milliseconds)
{
    DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    } while (GetTickCount() - start < milliseconds);
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; PumpMessagesFor(20))
        if (condition()) return true;
    return condition();
}

namespace {

ULONG_PTR g_lastSent = 0;
std::set<ULONG_PTR> g_answered;

void CALLBACK TakeAnswer(HWND, UINT, ULONG_PTR sent, LRESULT) { g_answered.insert(sent); }

} // namespace

ULONG_PTR SendAsync(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const ULONG_PTR sent = ++g_lastSent;
    if (!SendMessageCallbackW(window, message, wParam, lParam, TakeAnswer, sent)) g_answered.insert(sent);
    return sent;
}

bool Answered(ULONG_PTR sent) { return g_answered.count(sent) != 0; }

bool SendAndAwait(HWND window, UINT message, WPARAM wParam, LPARAM lParam, HWND owner, ULONG_PTR* sent)
{
    const ULONG_PTR id = SendAsync(window, message, wParam, lParam);
    if (sent) *sent = id;
    return WaitUntil([id, owner] { return Answered(id) || !IsWindowEnabled(owner); });
}

bool WaitForPaint(HWND window, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    if (!WaitUntil([window] { return !GetUpdateRect(window, nullptr, FALSE); }, timeoutMs)) return false;
    // A sent message is taken only between two messages, so its answer comes after the paint has ended.
    const DWORD left = timeoutMs - std::min(timeoutMs, GetTickCount() - start);
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, std::max<DWORD>(left, 1), &answer) != 0;
}

HWND WaitForWindow(const wchar_t* className, const wchar_t* title, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        HWND found = FindWindowW(className, title);
        if (found) return found;
        if (GetTickCount() - start >= timeoutMs) return nullptr;
        PumpMessagesFor(20);
    }
}

void Tap(HWND window, int x, int y)
{
    LPARAM at = MAKELPARAM(x, y);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(window, WM_LBUTTONUP, 0, at);
}

void PressKey(HWND window, UINT virtualKey)
{
    SendMessageW(window, WM_KEYDOWN, virtualKey, 1);
    SendMessageW(window, WM_KEYUP, virtualKey, 0xC0000001);
}

void TypeKey(UINT virtualKey)
{
    INPUT keys[2] = {};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = (WORD)virtualKey;
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}

void TypeChord(std::initializer_list<UINT> keys)
{
    std::vector<INPUT> inputs;
    for (UINT key : keys) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = (WORD)key;
        inputs.push_back(input);
    }
    for (auto it = keys.end(); it != keys.begin();) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = (WORD)*--it;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

LRESULT SendCommand(HWND window, UINT id)
{
    return SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

std::wstring ScreenshotPath(const std::wstring& name)
{
    std::wstring folder = BuildFolder() + L"\\screenshots";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder + L"\\" + name + L".png";
}

} // namespace testing_support

namespace testing_support {

namespace {

// Wine takes the display's pointer for the cursor's place whenever the cursor has not moved for a tenth of a
// second, and input sent to the device does not move the display's pointer: one left elsewhere showed up as a
// stylus move between a tap's touch and its lift, or during a hold (a header tap became a drag, a hold
// ended). The display's pointer is put where the stylus touches before it touches, and off the device's screen
// again (where the display starts it, start-xvfb's 1024x768 screen) once the program has taken the lift, so
// that it rests on no menu or button. The display's pointer follower (scripts/pointer-follower) moves it, in
// the order told, and answers a token once it is there; without one the pointer stays where it is.
void PutDisplayPointer(POINT at, bool wait)
{
    const std::string fifo = HostDeviceHome() + "/pointer";
    static const HANDLE follower = CreateFileW(HostPathInWine(fifo).c_str(), GENERIC_WRITE,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (follower == INVALID_HANDLE_VALUE) return;
    static unsigned serial = 0;
    const std::string token = std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial);
    const std::string line = std::to_string(at.x) + " " + std::to_string(at.y) + (wait ? " " + token : "") + "\n";
    DWORD written = 0;
    if (!WriteFile(follower, line.data(), (DWORD)line.size(), &written, nullptr) || !wait) return;
    const std::wstring done = HostPathInWine(fifo + ".done");
    WaitUntil([&] { return ReadFileBytes(done) == token; }, 2000);
}

void StylusAt(HWND window, int x, int y, DWORD flags)
{
    POINT at = {x, y};
    ClientToScreen(window, &at);
    if (flags & MOUSEEVENTF_LEFTDOWN) PutDisplayPointer(at, true);
    // The position goes with the button in one event, as a touch screen reports it.
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = (at.x * 65536 + width - 1) / width;
    input.mi.dy = (at.y * 65536 + height - 1) / height;
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(input));
    if (!(flags & MOUSEEVENTF_LEFTUP)) return;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    // A window of the test's own process takes the lift when the test pumps its messages.
    if (processId == GetCurrentProcessId()) return PutDisplayPointer({512, 384}, false);
    if (HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, processId)) {
        WaitForInputIdle(process, 3000);
        CloseHandle(process);
    }
    PutDisplayPointer({512, 384}, false);
}

// The window tapped comes to the front, as a tap brings it; a window that refuses activation (the input
// panel and its button) is tapped where it is, so the focus stays where the user left it.
void Bring(HWND window)
{
    const HWND root = GetAncestor(window, GA_ROOT);
    if (!(GetWindowLongW(root, GWL_EXSTYLE) & WS_EX_NOACTIVATE)) SetForegroundWindow(root);
    PumpMessagesFor(50);
}

// Global atoms carry texts to another process's window; freed after the request.
class TextAtom {
public:
    explicit TextAtom(const wchar_t* text) : m_atom(GlobalAddAtomW(text)) {}
    ~TextAtom() { if (m_atom) GlobalDeleteAtom(m_atom); }
    TextAtom(const TextAtom&) = delete;
    TextAtom& operator=(const TextAtom&) = delete;
    ATOM get() const { return m_atom; }

private:
    ATOM m_atom;
};

struct Search {
    HWND owner;
    const wchar_t* text;
    HWND found;
};

BOOL CALLBACK FindBar(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<Search*>(param);
    wchar_t className[32] = L"";
    GetClassNameW(window, className, 32);
    if (lstrcmpW(className, MENUBAR_CLASS) == 0 && GetWindow(window, GW_OWNER) == GetAncestor(search->owner, GA_ROOT)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindButton(HWND child, LPARAM param)
{
    auto* search = reinterpret_cast<Search*>(param);
    wchar_t className[32] = L"";
    GetClassNameW(child, className, 32);
    if (lstrcmpiW(className, L"Button") == 0 && IsWindowVisible(child) &&
        MenuTextMatches(WindowText(child).c_str(), search->text)) {
        search->found = child;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindBoxWithButton(HWND window, LPARAM param)
{
    wchar_t className[32] = L"";
    GetClassNameW(window, className, 32);
    if (lstrcmpW(className, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
    EnumChildWindows(window, FindButton, param);
    return reinterpret_cast<Search*>(param)->found == nullptr;
}

} // namespace

void StylusTap(HWND window, int x, int y)
{
    Bring(window);
    StylusAt(window, x, y, MOUSEEVENTF_LEFTDOWN);
    StylusAt(window, x, y, MOUSEEVENTF_LEFTUP);
    PumpMessagesFor(100);
}

void Hold(HWND window, int x, int y, DWORD milliseconds)
{
    Bring(window);
    StylusAt(window, x, y, MOUSEEVENTF_LEFTDOWN);
    PumpMessagesFor(milliseconds);
    StylusAt(window, x, y, MOUSEEVENTF_LEFTUP);
    PumpMessagesFor(100);
}

void HoldUntil(HWND window, int x, int y, const std::function<bool()>& done, DWORD timeoutMs)
{
    Bring(window);
    StylusAt(window, x, y, MOUSEEVENTF_LEFTDOWN);
    WaitUntil(done, timeoutMs);
    StylusAt(window, x, y, MOUSEEVENTF_LEFTUP);
    PumpMessagesFor(100);
}

void Drag(HWND window, int fromX, int fromY, int toX, int toY)
{
    Bring(window);
    StylusAt(window, fromX, fromY, MOUSEEVENTF_LEFTDOWN);
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
        StylusAt(window, fromX + (toX - fromX) * i / kSteps, fromY + (toY - fromY) * i / kSteps, MOUSEEVENTF_MOVE);
        PumpMessagesFor(20);
    }
    StylusAt(window, toX, toY, MOUSEEVENTF_LEFTUP);
    PumpMessagesFor(100);
}

HWND FindMenuBar(HWND owner)
{
    Search search = {owner, nullptr, nullptr};
    EnumWindows(FindBar, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool PressSoftKey(HWND owner, const wchar_t* buttonText)
{
    HWND bar = FindMenuBar(owner);
    TextAtom text(buttonText);
    DWORD_PTR result = 0;
    return bar && SendMessageTimeoutW(bar, MBM_PRESSTEXT, 0, text.get(), SMTO_ABORTIFHUNG, 5000, &result) &&
           result != 0;
}

bool PickMenuItem(HWND owner, const wchar_t* buttonText, const wchar_t* itemText)
{
    HWND bar = FindMenuBar(owner);
    TextAtom button(buttonText), item(itemText);
    DWORD_PTR result = 0;
    return bar &&
           SendMessageTimeoutW(bar, MBM_PICKTEXT, button.get(), item.get(), SMTO_ABORTIFHUNG, 5000, &result) &&
           result != 0 && result != static_cast<DWORD_PTR>(-1);
}

MenuItemState GetMenuItemState(HWND owner, const wchar_t* buttonText, const wchar_t* itemText)
{
    MenuItemState state;
    HWND bar = FindMenuBar(owner);
    TextAtom button(buttonText), item(itemText);
    DWORD_PTR result = 0;
    if (!bar || !SendMessageTimeoutW(bar, MBM_ITEMSTATE, button.get(), item.get(), SMTO_ABORTIFHUNG, 5000, &result))
        return state;
    state.found = (result & 0x10000) != 0;
    state.checked = (result & MF_CHECKED) != 0;
    state.greyed = (result & MF_GRAYED) != 0;
    return state;
}

bool AnswerMessageBox(const wchar_t* buttonText, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        Search search = {nullptr, buttonText, nullptr};
        EnumWindows(FindBoxWithButton, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            PostMessageW(search.found, BM_CLICK, 0, 0);
            PumpMessagesFor(50);
            return true;
        }
        if (GetTickCount() - start >= timeoutMs) return false;
        PumpMessagesFor(50);
    }
}

std::wstring WindowText(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) return L"";
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]), SMTO_ABORTIFHUNG, 5000,
                        &copied);
    text.resize(copied);
    return text;
}

} // namespace testing_support
