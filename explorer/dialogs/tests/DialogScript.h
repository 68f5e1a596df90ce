// Answers the explorer's windows from inside their own modal loops: steps run from a thread timer, each
// waiting for its window; message boxes are answered by a presenter that records them.
#pragma once
#include "explorer/core/RememberedMessage.h"

#include <commctrl.h>
#include <functional>
#include <string>
#include <vector>
#include <windows.h>

namespace dialog_script {

// A visible, enabled top-level window of this thread with the title, or null.
HWND FindOwnWindow(const wchar_t* title);
// A visible top-level window of this thread holding a control with the id, or null.
HWND FindWindowWithControl(int controlId);

// Runs the steps in order, every 5 ms, each until it returns true; stops with the script object.
class Script {
public:
    Script();
    ~Script();
    // A step that waits for the dialog of the title, then acts on it.
    void OnDialog(const wchar_t* title, std::function<void(HWND)> act);
    void Add(std::function<bool()> step);
    bool Done() const { return s_steps.empty(); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    static std::vector<std::function<bool()>> s_steps;
    UINT_PTR m_timer;
};

// Presses the button of the next window shown that holds the control, `delayMs` after it is shown (and, given
// `ready`, once it holds), through a timer of that window (a progress window pumps only its own messages). One
// at a time; ends with the object.
class ClickWhenShown {
public:
    ClickWhenShown(int controlId, int buttonId, UINT delayMs, std::function<bool()> ready = nullptr);
    ~ClickWhenShown();
    bool Clicked() const { return s_clicked; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK Fire(HWND window, UINT, UINT_PTR id, DWORD);
    static int s_controlId, s_buttonId;
    static UINT s_delay;
    static bool s_clicked;
    static std::function<bool()> s_ready;
    HHOOK m_hook;
};

// A fresh explorer registry whose current profile holds every value, as the program leaves it at exit.
void ResetSettings();

// Shows the sheet's page of the index as a tap on its tab does.
void ShowSheetPage(HWND sheet, int index);

// Types a password into the dialog's fields (empty confirm: left alone) and presses the button.
void FillPassword(HWND dialog, const wchar_t* password, const wchar_t* confirm, bool deleteSource, int button);

// Opens the folder field's tree with its drop-down button and taps the folder of the name under the root;
// false when the tree or the folder is not there.
bool PickFolderInTree(HWND dialog, int fieldId, const wchar_t* name);
// The label of a tree view's item.
std::wstring TreeItemText(HWND tree, HTREEITEM item);

// Every box shown since the last Reset, answered with `answer`.
struct RecordedBox {
    int type;
    std::wstring text, title, subtitle;
};
void RecordBoxes(int answer);
std::vector<RecordedBox>& Boxes();

} // namespace dialog_script
