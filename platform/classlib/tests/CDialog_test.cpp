// Dialogs: the modal loop hands messages to PreTranslateMessage first, EndDialog's code comes back from DoModal,
// modeless dialogs live until destroyed, data exchange in both directions without feedback through change
// notifications, rejected entries keep the old values, dialog-init data fills the boxes, the device font and
// the full-screen placement.
#include "platform/classlib/CDialog.h"
#include "platform/classlib/CWinApp.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/tests/DialogTest.h"

#include <gtest/gtest.h>
#include <functional>
#include <vector>

namespace {

// Runs test dialogs through their calls and through messages, then compares members, controls and
// returned codes. FormDialog is the usual subject: its members start with known values that the
// exchange writes to the controls, and its function hooks let a test step into initialisation,
// message filtering and commands without a class of its own. Modal tests prepare their input in
// onInit, because DoModal gives control back only when the run is over; modeless tests call Create
// and then act on the controls directly. Rejected entries collect in errors, where a test can
// count and read them.
class FormDialog : public CDialog {
public:
    FormDialog() : CDialog(IDD_TEST_FORM) {}

    CString name = L"Ada";
    int count = 3;
    UINT size = 10;
    int check = 1;
    int radio = 1;
    int comboIndex = 2;
    int listIndex = 1;

    std::vector<CString> errors;
    std::function<BOOL()> onInit;
    std::function<BOOL(MSG*)> preTranslate;
    std::function<BOOL(UINT, int)> command;

    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (preTranslate && preTranslate(msg)) return TRUE;
        return CDialog::PreTranslateMessage(msg);
    }
    HWND Item(int id) const { return GetDlgItem(id); }

protected:
    // Each check directly follows the exchange of the value it tests. The check box, radio and box
    // indexes come after the three checked texts, and the rejection test relies on this order.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, IDC_TEST_NAME, name);
        DDV_MaxChars(dx, name, 10);
        DDX_Text(dx, IDC_TEST_COUNT, count);
        DDV_MinMaxInt(dx, count, 0, 100);
        DDX_Text(dx, IDC_TEST_SIZE, size);
        DDV_MinMaxUInt(dx, size, 1, 64);
        DDX_Check(dx, IDC_TEST_CHECK, check);
        DDX_Radio(dx, IDC_TEST_RADIO_FIRST, radio);
        DDX_CBIndex(dx, IDC_TEST_COMBO, comboIndex);
        DDX_LBIndex(dx, IDC_TEST_LIST, listIndex);
    }
    BOOL OnInitDialog() override
    {
        // The base class goes first, so that the hook works on a dialog that is already set up.
        CDialog::OnInitDialog();
        // TRUE leaves the initial focus to the dialog manager.
        return onInit ? onInit() : TRUE;
    }
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override
    {
        // A hook that returns FALSE only watches: the command still takes its normal way through
        // the base class.
        if (command && command(id, code)) return TRUE;
        return CDialog::OnCmdMsg(id, code, extra, info);
    }
    void ReportDataError(const CString& text) override { errors.push_back(text); }
};

CString TextOf(HWND hwnd)
{
    wchar_t text[256] = {};
    // Text beyond 255 characters is cut, as the last place holds the terminating zero.
    GetWindowTextW(hwnd, text, 256);
    return text;
}

// Combo and list boxes have different message numbers for the same two requests, so the caller
// passes the pair that fits the box.
std::vector<CString> ItemsOf(HWND box, UINT countMessage, UINT textMessage)
{
    std::vector<CString> items;
    int n = (int)SendMessageW(box, countMessage, 0, 0);
    // An error answer is -1, which skips the loop and gives an empty list.
    for (int i = 0; i < n; ++i) {
        // The text message is not told the buffer's size, so the test items must stay shorter than
        // 64 characters.
        wchar_t text[64] = {};
        SendMessageW(box, textMessage, i, (LPARAM)text);
        items.push_back(text);
    }
    return items;
}

// Posted, not sent: the keys must pass through a message loop, because that is where the dialog's
// keyboard handling sees them. A sent message would go straight to the control's window procedure.
void PostKey(HWND hwnd, UINT key)
{
    PostMessageW(hwnd, WM_KEYDOWN, key, 1);
    // Bits 30 and 31 say that the key was down and is now released; the low word is the repeat
    // count of 1.
    PostMessageW(hwnd, WM_KEYUP, key, 0xC0000001);
}

} // namespace

TEST(CDialog, ModalLoopHandsEveryMessageToPreTranslateMessageBeforeDispatching)
{
    FormDialog dialog;
    std::vector<UINT> seen;
    CString textAtEnd;
    dialog.onInit = [&] {
        HWND edit = dialog.Item(IDC_TEST_NAME);
        // Removes the initial "Ada", so that the edit control ends up with just what the posted
        // characters add.
        SetWindowTextW(edit, L"");
        PostMessageW(edit, WM_CHAR, L'x', 1);
        PostMessageW(edit, WM_CHAR, L'y', 1);
        // Posted last, so it is fetched after both characters and tells the filter that they have
        // been handled.
        dialog.PostMessage(WM_APP);
        return TRUE;
    };
    dialog.preTranslate = [&](MSG* msg) {
        seen.push_back(msg->message);
        // TRUE takes the x out before it is dispatched; the y falls through to FALSE and reaches
        // the edit control.
        if (msg->message == WM_CHAR && msg->wParam == L'x') return TRUE;
        if (msg->message != WM_APP) return FALSE;
        // The text has to be read here, as the controls no longer exist when DoModal returns.
        textAtEnd = TextOf(dialog.Item(IDC_TEST_NAME));
        dialog.EndDialog(42);
        return TRUE;
    };
    EXPECT_EQ(42, dialog.DoModal());
    EXPECT_STREQ(L"y", textAtEnd) << "the character taken by PreTranslateMessage never reached the edit control";
    EXPECT_EQ(2, std::count(seen.begin(), seen.end(), (UINT)WM_CHAR));
    EXPECT_FALSE(dialog.m_hWnd) << "the window is gone after the run";
}

TEST(CDialog, DoModalReturnsTheCodeTheDialogEndedWith)
{
    struct Case {
        const char* what;
        std::function<void(FormDialog&)> act;
        INT_PTR expected;
    };
    const Case cases[] = {
        {"OK button", [](FormDialog& d) { PostMessageW(d.Item(IDOK), BM_CLICK, 0, 0); }, IDOK},
        {"Enter in an edit box", [](FormDialog& d) { PostKey(d.Item(IDC_TEST_NAME), VK_RETURN); }, IDOK},
        {"Escape", [](FormDialog& d) { PostKey(d.Item(IDC_TEST_NAME), VK_ESCAPE); }, IDCANCEL},
        {"Cancel button", [](FormDialog& d) { PostMessageW(d.Item(IDCANCEL), BM_CLICK, 0, 0); }, IDCANCEL},
        {"closing the window", [](FormDialog& d) { d.PostMessage(WM_CLOSE); }, IDCANCEL},
        {"EndDialog during initialisation", [](FormDialog& d) { d.EndDialog(7); }, 7},
        {"EndDialog from a command", [](FormDialog& d) { d.PostMessage(WM_COMMAND, MAKEWPARAM(555, 0)); }, 5},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so no state is carried over from the run before.
        FormDialog dialog;
        dialog.onInit = [&] {
            c.act(dialog);
            return TRUE;
        };
        dialog.command = [&](UINT id, int) {
            // Other ids, IDOK and IDCANCEL among them, must go on to the base class, or the button
            // and key cases would never end.
            if (id != 555) return FALSE;
            dialog.EndDialog(5);
            return TRUE;
        };
        EXPECT_EQ(c.expected, dialog.DoModal()) << c.what;
        // The untouched values "Ada", 3 and 10 lie within their limits, so no way of ending the
        // dialog may report an entry.
        EXPECT_TRUE(dialog.errors.empty()) << c.what;
    }
}

TEST(CDialog, DialogOpenedFromAModalDialogDisablesIt)
{
    FormDialog outer;
    // Starts as TRUE, so the test also fails when the inner dialog never gets as far as its hook.
    BOOL outerEnabledDuringInner = TRUE;
    HWND innerOwner = nullptr;
    HWND outerWindow = nullptr;
    outer.onInit = [&] {
        // Posted, so that the inner dialog opens from the outer one's running modal loop and not
        // during its initialisation.
        outer.PostMessage(WM_COMMAND, MAKEWPARAM(556, 0));
        return TRUE;
    };
    outer.command = [&](UINT id, int) {
        if (id != 556) return FALSE;
        // Kept in a variable because the outer dialog's m_hWnd is empty by the time the owners are
        // compared.
        outerWindow = outer.m_hWnd;
        FormDialog inner;
        inner.onInit = [&] {
            outerEnabledDuringInner = ::IsWindowEnabled(outer.m_hWnd);
            innerOwner = GetWindow(inner.m_hWnd, GW_OWNER);
            inner.EndDialog(IDOK);
            return TRUE;
        };
        // Runs a second modal loop inside the outer dialog's command handler; the outer dialog is
        // ended only after this one has returned.
        inner.DoModal();
        outer.EndDialog(IDCANCEL);
        return TRUE;
    };
    EXPECT_EQ(IDCANCEL, outer.DoModal());
    EXPECT_FALSE(outerEnabledDuringInner);
    EXPECT_EQ(outerWindow, innerOwner) << "the opening dialog owns the new one";
}

TEST(CDialog, MissingTemplateFailsTheRunWithoutAWindow)
{
    CDialog dialog(IDD_TEST_MISSING);
    // None of the other runs ends with -1, so a failed start can be told from an ended dialog.
    EXPECT_EQ(-1, dialog.DoModal());
    EXPECT_FALSE(dialog.m_hWnd);
    EXPECT_FALSE(dialog.Create(IDD_TEST_MISSING));
}

TEST(CDialog, FullScreenDialogFillsTheWorkAreaWithoutACaption)
{
    FormDialog dialog;
    RECT window = {}, area = {};
    DWORD style = 0;
    dialog.onInit = [&] {
        // Bounds and style are taken while the window exists; after DoModal there is nothing left
        // to ask.
        dialog.GetWindowRect(&window);
        style = dialog.GetStyle();
        dialog.EndDialog(IDOK);
        return TRUE;
    };
    dialog.DoModal();
    // The work area leaves out the taskbar, so a dialog that covers the whole screen fails the
    // comparison where there is one.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_TRUE(EqualRect(&window, &area)) << window.left << "," << window.top << "," << window.right << ","
                                           << window.bottom;
    // WS_CAPTION combines the border and dialog frame bits; zero means that neither is left.
    EXPECT_EQ(0u, style & WS_CAPTION);
    EXPECT_EQ(0u, style & WS_THICKFRAME);
}

TEST(CDialog, ModelessDialogLivesUntilDestroyedOrDeleted)
{
    FormDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST_FORM));
    // The handle is kept apart from the object, whose m_hWnd is cleared on destruction, so that
    // IsWindow can still be asked about it.
    HWND hwnd = dialog.m_hWnd;
    EXPECT_EQ(&dialog, CWnd::FromHandlePermanent(hwnd));
    EXPECT_FALSE(dialog.IsModal());
    dialog.ShowWindow(SW_SHOW);
    dialog.EndDialog(IDCANCEL);
    EXPECT_TRUE(IsWindow(hwnd)) << "ending a modeless dialog hides it";
    EXPECT_FALSE(IsWindowVisible(hwnd));
    dialog.DestroyWindow();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(dialog.m_hWnd);

    // On the heap, so that the object can be deleted while its window is still there.
    auto* owned = new FormDialog;
    ASSERT_TRUE(owned->Create(IDD_TEST_FORM));
    hwnd = owned->m_hWnd;
    delete owned;
    EXPECT_FALSE(IsWindow(hwnd)) << "deleting the object destroys its window";
}

TEST(CDialog, ApplicationLoopGivesModelessDialogsTheirKeyboardInterface)
{
    CWinApp app(L"DialogTest");
    FormDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST_FORM));
    dialog.ShowWindow(SW_SHOW);
    bool cancelled = false;
    dialog.command = [&](UINT id, int) {
        cancelled |= id == IDCANCEL;
        // Only notes the command: FALSE passes it on, and the base class then hides the dialog, as
        // checked below.
        return FALSE;
    };
    PostKey(dialog.Item(IDC_TEST_NAME), VK_ESCAPE);
    // A message without a window, posted behind the keys, marks the end of the input.
    PostMessageW(nullptr, WM_APP, 0, 0);
    // Peeking leaves each message in the queue for PumpMessage to fetch. The loop ends at the
    // marker, or earlier if the queue runs empty, so PumpMessage is never called with nothing to
    // fetch.
    for (MSG peek; PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE) && peek.message != WM_APP;) app.PumpMessage();
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(dialog.IsWindowVisible());
    MSG rest;
    // Takes out the marker and whatever else is left, since later tests use the same thread's
    // queue.
    while (PeekMessageW(&rest, nullptr, 0, 0, PM_REMOVE)) {
    }
}

TEST(DataExchange, WritesMembersToControlsAndReadsThemBack)
{
    FormDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST_FORM));
    // No UpdateData call is needed before these checks: Create has already written the members to
    // the controls.
    EXPECT_STREQ(L"Ada", TextOf(dialog.Item(IDC_TEST_NAME)));
    EXPECT_STREQ(L"3", TextOf(dialog.Item(IDC_TEST_COUNT)));
    EXPECT_STREQ(L"10", TextOf(dialog.Item(IDC_TEST_SIZE)));
    EXPECT_EQ(BST_CHECKED, SendMessageW(dialog.Item(IDC_TEST_CHECK), BM_GETCHECK, 0, 0));
    // The radio value counts from the first button of the group, so 1 is the second button.
    EXPECT_EQ(BST_CHECKED, SendMessageW(dialog.Item(IDC_TEST_RADIO_SECOND), BM_GETCHECK, 0, 0));
    EXPECT_EQ(BST_UNCHECKED, SendMessageW(dialog.Item(IDC_TEST_RADIO_FIRST), BM_GETCHECK, 0, 0));
    EXPECT_EQ(2, SendMessageW(dialog.Item(IDC_TEST_COMBO), CB_GETCURSEL, 0, 0));
    EXPECT_EQ(1, SendMessageW(dialog.Item(IDC_TEST_LIST), LB_GETCURSEL, 0, 0));

    SetWindowTextW(dialog.Item(IDC_TEST_NAME), L"Grace");
    SetWindowTextW(dialog.Item(IDC_TEST_COUNT), L" -42 ");
    SetWindowTextW(dialog.Item(IDC_TEST_COUNT), L"42");
    // 64 is the highest size the check accepts, so this read also shows that the upper limit is
    // included.
    SetWindowTextW(dialog.Item(IDC_TEST_SIZE), L"64");
    SendMessageW(dialog.Item(IDC_TEST_CHECK), BM_SETCHECK, BST_UNCHECKED, 0);
    // BM_SETCHECK does not clear the other buttons of a group, so the second is cleared by hand;
    // otherwise two would be checked at once.
    SendMessageW(dialog.Item(IDC_TEST_RADIO_SECOND), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(dialog.Item(IDC_TEST_RADIO_THIRD), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(dialog.Item(IDC_TEST_COMBO), CB_SETCURSEL, 0, 0);
    SendMessageW(dialog.Item(IDC_TEST_LIST), LB_SETCURSEL, 0, 0);
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_STREQ(L"Grace", dialog.name);
    EXPECT_EQ(42, dialog.count);
    EXPECT_EQ(64u, dialog.size);
    EXPECT_EQ(0, dialog.check);
    EXPECT_EQ(2, dialog.radio);
    EXPECT_EQ(0, dialog.comboIndex);
    EXPECT_EQ(0, dialog.listIndex);

    CString colour = L"Gr";
    // The exchange functions also work outside DoDataExchange, given an object that carries the
    // direction: FALSE writes to the controls, TRUE reads from them.
    CDataExchange toControls(&dialog, FALSE);
    DDX_CBString(&toControls, IDC_TEST_COMBO, colour);
    EXPECT_EQ(1, SendMessageW(dialog.Item(IDC_TEST_COMBO), CB_GETCURSEL, 0, 0)) << "the first item starting with it";
    CDataExchange fromControls(&dialog, TRUE);
    DDX_CBString(&fromControls, IDC_TEST_COMBO, colour);
    // Reading takes the whole text of the selected item, so the prefix "Gr" comes back as "Green".
    EXPECT_STREQ(L"Green", colour);
}

TEST(DataExchange, WritingBackFromAChangeNotificationEndsAfterOneRound)
{
    FormDialog dialog;
    int changes = 0;
    int depth = 0;
    int deepest = 0;
    dialog.command = [&](UINT id, int code) {
        if (code != EN_CHANGE) return FALSE;
        ++changes;
        // Changes of other controls are only counted. After ten changes the handler stops writing,
        // so endless feedback would show as a wrong count instead of using up the stack.
        if (id != IDC_TEST_NAME || changes > 10) return TRUE;
        // The edit control sends EN_CHANGE while its text is being set, so the write below enters
        // this handler again before it returns.
        deepest = std::max(deepest, ++depth);
        dialog.UpdateData(TRUE);
        dialog.name.Replace(L"*", L"");
        dialog.UpdateData(FALSE);
        --depth;
        return TRUE;
    };
    ASSERT_TRUE(dialog.Create(IDD_TEST_FORM));
    // The first filling of the controls may have raised changes of its own; counting starts after
    // it.
    changes = 0;
    dialog.UpdateData(FALSE);
    EXPECT_EQ(0, changes) << "unchanged values write nothing";

    // Setting "a*b*c" is change 1: the handler reads it, strips it to "abc" and writes that, which
    // is change 2 at depth 2. There the text already equals the member, so nothing is written and
    // both rounds return.
    SetWindowTextW(dialog.Item(IDC_TEST_NAME), L"a*b*c");
    EXPECT_STREQ(L"abc", TextOf(dialog.Item(IDC_TEST_NAME)));
    EXPECT_STREQ(L"abc", dialog.name);
    EXPECT_EQ(2, changes) << "the typed text and the cleaned text, nothing more";
    EXPECT_EQ(2, deepest);
}

TEST(DataExchange, RejectedEntryKeepsEveryMemberAndNamesTheProblem)
{
    struct Case {
        const char* what;
        int control;
        const wchar_t* text;
        const wchar_t* message;
    };
    const Case cases[] = {
        {"letters for a number", IDC_TEST_COUNT, L"abc", L"Enter a whole number."},
        {"empty number", IDC_TEST_COUNT, L"", L"Enter a whole number."},
        {"number beyond 32 bits", IDC_TEST_COUNT, L"99999999999", L"Enter a whole number."},
        {"number out of range", IDC_TEST_COUNT, L"500", L"Enter a whole number from 0 to 100."},
        {"negative unsigned", IDC_TEST_SIZE, L"-1", L"Enter a whole number of 0 or more."},
        {"unsigned out of range", IDC_TEST_SIZE, L"65", L"Enter a whole number from 1 to 64."},
        {"text too long", IDC_TEST_NAME, L"Abcdefghijk", L"Enter no more than 10 characters."},
    };
    for (const Case& c : cases) {
        FormDialog dialog;
        ASSERT_TRUE(dialog.Create(IDD_TEST_FORM)) << c.what;
        dialog.ShowWindow(SW_SHOW);
        // A valid name that is exchanged before the bad entry. The name must still be "Ada"
        // afterwards, so a value read ahead of the rejected one must not stay either.
        if (c.control != IDC_TEST_NAME) SetWindowTextW(dialog.Item(IDC_TEST_NAME), L"Zed");
        SendMessageW(dialog.Item(IDC_TEST_CHECK), BM_SETCHECK, BST_UNCHECKED, 0);
        // The edit control's length limit holds for typing, not for text set by the program, so
        // the 11 characters get in and the check has to refuse them.
        SetWindowTextW(dialog.Item(c.control), c.text);
        EXPECT_FALSE(dialog.UpdateData(TRUE)) << c.what;
        // Stops here when nothing was reported, because errors[0] is read next.
        ASSERT_EQ(1u, dialog.errors.size()) << c.what;
        EXPECT_STREQ(c.message, dialog.errors[0]) << c.what;
        EXPECT_STREQ(L"Ada", dialog.name) << c.what;
        EXPECT_EQ(3, dialog.count) << c.what;
        EXPECT_EQ(10u, dialog.size) << c.what;
        EXPECT_EQ(1, dialog.check) << c.what << ": exchanges after the rejected one do not run";
        // The focus goes to the rejected control, where the user can correct the entry.
        EXPECT_EQ(dialog.Item(c.control), GetFocus()) << c.what;
    }
}

TEST(DataExchange, WritingLimitsTheTextLength)
{
    FormDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST_FORM));
    // Nothing has been read yet: the limit of 10 comes from DDV_MaxChars while Create wrote the
    // first values.
    EXPECT_EQ(10, SendMessageW(dialog.Item(IDC_TEST_NAME), EM_GETLIMITTEXT, 0, 0));
}

TEST(CDialog, DialogInitDataFillsComboAndListBoxes)
{
    FormDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST_FORM));
    // The extra parentheses keep the commas of the list from splitting the macro's arguments.
    EXPECT_EQ((std::vector<CString>{L"Red", L"Green", L"Blue"}),
              ItemsOf(dialog.Item(IDC_TEST_COMBO), CB_GETCOUNT, CB_GETLBTEXT));
    EXPECT_EQ((std::vector<CString>{L"Left", L"Right"}), ItemsOf(dialog.Item(IDC_TEST_LIST), LB_GETCOUNT, LB_GETTEXT));

    CDialog broken(IDD_TEST_BROKEN_INIT);
    ASSERT_TRUE(broken.Create(IDD_TEST_BROKEN_INIT)) << "damaged init data still gives a dialog";
    EXPECT_EQ((std::vector<CString>{L"Red"}), ItemsOf(broken.GetDlgItem(IDC_TEST_COMBO), CB_GETCOUNT, CB_GETLBTEXT))
        << "the records before the damage are used";
    // Create succeeds in spite of the damage, so the failure shows only in the result of this
    // direct call.
    EXPECT_FALSE(broken.ExecuteDlgInit(IDD_TEST_BROKEN_INIT));
}

namespace {

int ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    // The vertical resolution, as font heights are worked out from it.
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// The dialog base units of a font the way the dialog manager takes them: half the average width of the
// letters, rounded, and the cell height.
SIZE BaseUnits(const wchar_t* face, int points, int dpi)
{
    LOGFONTW description = {};
    // A negative height means the character height without the internal leading. 8 points at 96
    // dpi are 10.67 pixels, rounded to -11.
    description.lfHeight = -MulDiv(points, dpi, 72);
    lstrcpyW(description.lfFaceName, face);
    HFONT font = CreateFontIndirectW(&description);
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(screen, &metrics);
    SIZE letters = {};
    GetTextExtentPoint32W(screen, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
    // The font must leave the screen's device context before it is deleted.
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    // Dividing the width of 52 letters by 26 gives twice the average, and adding 1 before halving
    // rounds it: a width of 290 gives 11, then 12 / 2 = 6, for an average of 5.58.
    return {(letters.cx / 26 + 1) / 2, metrics.tmHeight};
}

} // namespace

// Runs on the 240x320 test device (96 dpi) and again on a 480x640 device (192 dpi).
TEST(DialogFont, SystemTemplatesAreDrawnInTahomaAndScaleWithTheScreen)
{
    const int dpi = ScreenDpi();
    FormDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST_FORM));
    LOGFONTW font = {};
    GetObjectW(dialog.GetFont(), sizeof font, &font);
    EXPECT_STREQ(L"Tahoma", font.lfFaceName);
    EXPECT_EQ(-MulDiv(8, dpi, 72), font.lfHeight) << "8 points at " << dpi << " dpi";
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, dialog.GetFont());
    wchar_t face[LF_FACESIZE] = {};
    // GetObject repeats the font that was asked for; GetTextFace names the one the system
    // selected, so a substitute shows only here.
    GetTextFaceW(screen, LF_FACESIZE, face);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    EXPECT_STREQ(L"Tahoma", face) << "the face is installed, not replaced by another";

    // The control is 100 x 10 dialog units.
    RECT control;
    GetWindowRect(dialog.Item(IDC_TEST_WIDE), &control);
    const SIZE units = BaseUnits(L"Tahoma", 8, dpi);
    // Measured for 96 dpi whatever the screen has, as the reference for the scaled comparison
    // below.
    const SIZE normal = BaseUnits(L"Tahoma", 8, 96);
    EXPECT_EQ(6, normal.cx) << "Tahoma 8 at 96 dpi, as on the device";
    EXPECT_EQ(13, normal.cy) << "Tahoma 8 at 96 dpi, as on the device";
    // A dialog unit is a quarter of the base width across and an eighth of the base height down.
    // At 6 x 13 the control is 150 pixels wide and 16 high, rounded from 16.25.
    EXPECT_EQ(MulDiv(100, units.cx, 4), control.right - control.left) << dpi << " dpi";
    EXPECT_EQ(MulDiv(10, units.cy, 8), control.bottom - control.top) << dpi << " dpi";
    // Tahoma's cells do not grow exactly in proportion; at twice the dpi the sizes double within a few pixels.
    const int scale = dpi / 96;
    // At 96 dpi the scale is 1 and the tolerance 0, so the sizes must match exactly. At 192 dpi
    // the width may be 4 pixels off 300 and the height 2 off 32.
    EXPECT_NEAR(scale * MulDiv(100, normal.cx, 4), control.right - control.left, 4 * (scale - 1)) << dpi << " dpi";
    EXPECT_NEAR(scale * MulDiv(10, normal.cy, 8), control.bottom - control.top, 2 * (scale - 1)) << dpi << " dpi";
    printf("%d dpi: base units %ld x %ld, a 100 x 10 unit control is %ld x %ld pixels\n", dpi, units.cx, units.cy,
           control.right - control.left, control.bottom - control.top);
}
