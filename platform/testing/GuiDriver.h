// Drives windows from a test: waits for them, sends messages, stylus taps and keys, pumps messages.
#pragma once
#include <windows.h>
#include <functional>
#include <initializer_list>
#include <string>

namespace testing_support {

// Waits up to timeoutMs for a top-level window of the class (and title, when given), pumping this thread's
// messages meanwhile; null on timeout.
HWND WaitForWindow(const wchar_t* className, const wchar_t* title, DWORD timeoutMs);

// Dispatches this thread's messages for the given time.
void PumpMessagesFor(DWORD milliseconds);

// How long a test waits for what a program does in answer to one step: generous, as a loaded machine with many
// tests beside this one can take seconds for what a quiet one does at once. A wait that succeeds ends early.
constexpr DWORD kPatientMs = 30000;
// Polls the condition, pumping this thread's messages between looks, until it holds or timeoutMs has passed;
// whether it held at the last look.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = kPatientMs);
// Reads a value until it equals expected or timeoutMs has passed; the last value read, for the test to compare
// so that a miss shows what was there.
template <class Read, class T>
auto AwaitValue(Read read, const T& expected, DWORD timeoutMs = kPatientMs) -> decltype(read())
{
    decltype(read()) value = read();
    WaitUntil([&]() { return (value = read()) == expected; }, timeoutMs);
    return value;
}

// Sends a message without waiting for its answer; the number by which Answered tells when the answer came. For a
// step whose handling may open a modal window: the test waits for the answer or for the window, then goes on.
ULONG_PTR SendAsync(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Whether the answer to that message has come (it is taken while this thread pumps its messages).
bool Answered(ULONG_PTR sent);
// Sends asynchronously and waits until the answer came or `owner` is disabled, as a modal window it opens makes
// it; whether either happened within kPatientMs. The number of the message goes to *sent when given.
bool SendAndAwait(HWND window, UINT message, WPARAM wParam, LPARAM lParam, HWND owner, ULONG_PTR* sent = nullptr);

// Waits until the window (of any process) has no part left to paint and its thread has ended the paint it was
// in, so what the window shows and publishes at a paint is current; whether it got there within timeoutMs.
bool WaitForPaint(HWND window, DWORD timeoutMs = kPatientMs);

// A stylus tap at client coordinates (button down and up).
void Tap(HWND window, int x, int y);

// A key press and release sent to the window.
void PressKey(HWND window, UINT virtualKey);
// A key press and release through the input queue, as the keyboard gives them: each goes to the window that has
// the focus at that moment.
void TypeKey(UINT virtualKey);
// Keys held together through the input queue (Ctrl+Tab: {VK_CONTROL, VK_TAB}): pressed in order, released in the
// reverse order.
void TypeChord(std::initializer_list<UINT> keys);

// A menu or button command as WM_COMMAND.
LRESULT SendCommand(HWND window, UINT id);

// Stylus input as the device gets it (through the input queue at screen positions, so the window must be
// the one on top there; client coordinates of the window). A tap; a hold kept for the time; a drag in steps.
void StylusTap(HWND window, int x, int y);
void Hold(HWND window, int x, int y, DWORD milliseconds = 900);
// Holds the stylus down on the point while this thread's messages are served until done() (at most timeoutMs),
// then lifts it: on a loaded machine the press may be served after a fixed time has passed, and then reads as a
// tap.
void HoldUntil(HWND window, int x, int y, const std::function<bool()>& done, DWORD timeoutMs = kPatientMs);
void Drag(HWND window, int fromX, int fromY, int toX, int toY);

// The menu bar of a program window (in any process), or null.
HWND FindMenuBar(HWND owner);
// Presses the menu-bar button with the text ("&" ignored): a soft key sends its command, a drop-down opens.
// False when the bar or the button is missing.
bool PressSoftKey(HWND owner, const wchar_t* buttonText);
// Picks the item with the text from the popup of a drop-down (or its submenus) after the program's command
// update, as a tap on it would. False when missing or greyed.
bool PickMenuItem(HWND owner, const wchar_t* buttonText, const wchar_t* itemText);
struct MenuItemState {
    bool found = false;
    bool checked = false;
    bool greyed = false;
};
// An item's state after the program's command update, without choosing it.
MenuItemState GetMenuItemState(HWND owner, const wchar_t* buttonText, const wchar_t* itemText);

// Waits up to timeoutMs for a visible dialog box with a button of the text ("&" ignored) and clicks it;
// false on timeout.
bool AnswerMessageBox(const wchar_t* buttonText, DWORD timeoutMs);
// The text of a window (in any process).
std::wstring WindowText(HWND window);

// Path under the build folder's "screenshots" folder for a capture of the given name (".png" appended).
std::wstring ScreenshotPath(const std::wstring& name);

} // namespace testing_support
