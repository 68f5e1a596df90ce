// The password dialogs (rules, refusals that keep the dialog open with empty fields, every way of
// confirming, the delete box) and the encryption progress window (owner, bar feed, last texts shown).
#include "DialogScript.h"
#include "explorer/core/Settings.h"
#include "explorer/dialogs/CryptProgressDialog.h"
#include "explorer/dialogs/DecryptPasswordDialog.h"
#include "explorer/dialogs/EncryptPasswordDialog.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/TestDevice.h"

#include <commctrl.h>
#include <gtest/gtest.h>

using namespace dialog_script;

namespace {

// Opens the encrypt and decrypt password dialogs and the encryption progress window, and checks
// what they accept, refuse and display. DoModal blocks, so each password test first queues steps
// in a Script, whose timer runs them inside the dialog's own loop to fill fields, read controls
// and post the closing button. Where a warning may appear, RecordBoxes comes before the dialog, so
// that Boxes() holds the texts once DoModal returns. The progress tests share a fixture that owns
// the window and its parent.
std::wstring ControlText(HWND dialog, int id)
{
    wchar_t text[128] = {};
    GetDlgItemTextW(dialog, id, text, 128);
    return text;
}

struct EncryptCase {
    const wchar_t* password;
    const wchar_t* confirm;
    const wchar_t* warning;  // null: accepted
};

TEST(PasswordDialogs, EncryptionRulesWarnOnceAndKeepTheDialogOpen)
{
    // The rows sit on the limits: five characters are refused and six accepted, 19 accepted and 20
    // refused. The pair abc and abd is both too short and different, and expects the mismatch
    // text, so the comparison must win over the length rule. The Cyrillic row has eight
    // characters, so only the code page can refuse it, while the accented letter and the euro sign
    // exist in 1252 and pass.
    const EncryptCase cases[] = {
        {L"12345", L"12345", L"Password is too short. Enter minimum 6 symbols."},
        {L"abc", L"abd", L"The passwords you entered do not match."},
        {L"Secret12", L"secret12", L"The passwords you entered do not match."},
        {L"twentycharacterslong", L"twentycharacterslong", L"Password is too long. Enter maximum 19 symbols."},
        {L"\u0430\u0431\u0432\u0433\u0434\u0435" L"12", L"\u0430\u0431\u0432\u0433\u0434\u0435" L"12",
         L"The password may only hold Western European letters, digits and signs (code page 1252)."},
        {L"nineteencharacters!", L"nineteencharacters!", nullptr},
        {L"caf\u00E9\u20AC12", L"caf\u00E9\u20AC12", nullptr},
        {L"sixsix", L"sixsix", nullptr},
    };
    for (const EncryptCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "password " << testing::PrintToString(std::wstring(c.password)));
        RecordBoxes(IDOK);
        Script script;
        bool refusedCleanly = false;
        script.OnDialog(L"Encrypt File", [&](HWND d) { FillPassword(d, c.password, c.confirm, true, 1014); });
        if (c.warning) {
            // Boxes() stays empty until the refusal has been recorded, so this step returns false
            // and is tried again on later ticks. Finding the dialog still visible and enabled is
            // what proves it stayed open.
            script.Add([&]() {
                HWND d = FindOwnWindow(L"Encrypt File");
                if (!d || Boxes().empty()) return false;
                refusedCleanly = ControlText(d, 1026).empty() && ControlText(d, 1028).empty() &&
                                 IsDlgButtonChecked(d, 1029) == BST_CHECKED;
                PostMessageW(d, WM_COMMAND, MAKEWPARAM(1015, BN_CLICKED), (LPARAM)GetDlgItem(d, 1015));
                return true;
            });
        }
        CDlg_EncryptPassword dialog;
        INT_PTR result = dialog.DoModal();
        // Removed before the checks, because a failing ASSERT_EQ returns from the test at once.
        // The recorded boxes stay readable.
        SetMessageBoxPresenter(nullptr);
        if (c.warning) {
            EXPECT_EQ(IDCANCEL, result);
            ASSERT_EQ(1u, Boxes().size());
            EXPECT_EQ(c.warning, Boxes()[0].text);
            EXPECT_EQ(L"Passwords", Boxes()[0].title);
            EXPECT_EQ(L"", Boxes()[0].subtitle);
            EXPECT_TRUE(refusedCleanly);
        } else {
            EXPECT_EQ(IDOK, result);
            EXPECT_TRUE(Boxes().empty());
            EXPECT_EQ(CString(c.password), dialog.m_strPassword);
        }
    }
}

// The same limits with a single field; an empty password counts as too short. There is nothing to
// confirm, so FillPassword gets null and leaves field 1028 untouched.
TEST(PasswordDialogs, DecryptionRules)
{
    const struct {
        const wchar_t* password;
        const wchar_t* warning;
    } cases[] = {{L"five5", L"Password is too short. Enter minimum 6 symbols."},
                 {L"twentycharacterslong", L"Password is too long. Enter maximum 19 symbols."},
                 {L"", L"Password is too short. Enter minimum 6 symbols."},
                 {L"\u043F\u0430\u0440\u043E\u043B\u044C" L"12",
                  L"The password may only hold Western European letters, digits and signs (code page 1252)."},
                 {L"sixsix", nullptr}};
    for (const auto& c : cases) {
        RecordBoxes(IDOK);
        Script script;
        script.OnDialog(L"Decrypt File", [&](HWND d) { FillPassword(d, c.password, nullptr, true, 1014); });
        bool cleared = false;
        if (c.warning) {
            script.Add([&]() {
                HWND d = FindOwnWindow(L"Decrypt File");
                if (!d || Boxes().empty()) return false;
                cleared = ControlText(d, 1026).empty();
                PostMessageW(d, WM_COMMAND, MAKEWPARAM(1015, BN_CLICKED), (LPARAM)GetDlgItem(d, 1015));
                return true;
            });
        }
        CDlg_DecryptPassword dialog;
        INT_PTR result = dialog.DoModal();
        SetMessageBoxPresenter(nullptr);
        EXPECT_EQ(c.warning ? IDCANCEL : IDOK, result);
        ASSERT_EQ(c.warning ? 1u : 0u, Boxes().size());
        if (c.warning) {
            EXPECT_EQ(c.warning, Boxes()[0].text);
            EXPECT_TRUE(cleared);
        }
    }
}

// The navigation bar's ok (IDOK) and Enter run the same checks as the OK button.
TEST(PasswordDialogs, EveryWayOfConfirmingIsChecked)
{
    // The password has five characters, so a button that skipped the checks would end the dialog
    // with IDOK and record no box.
    for (int button : {IDOK, 1014}) {
        RecordBoxes(IDOK);
        Script script;
        script.OnDialog(L"Encrypt File", [&](HWND d) { FillPassword(d, L"short", L"short", true, button); });
        script.Add([&]() {
            HWND d = FindOwnWindow(L"Encrypt File");
            if (!d || Boxes().empty()) return false;
            PostMessageW(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return true;
        });
        CDlg_EncryptPassword dialog;
        EXPECT_EQ(IDCANCEL, dialog.DoModal()) << button;
        EXPECT_EQ(1u, Boxes().size()) << button;
        SetMessageBoxPresenter(nullptr);
    }
}

// Round 0 confirms with the box cleared, yet round 1 again expects it ticked at the start. The
// choice therefore has to reach the caller through m_bDeleteSource without changing how the next
// dialog opens.
TEST(PasswordDialogs, DeleteBoxStartsTickedAndHandsItsStateOn)
{
    GetProfileSettings().m_bEncryptDeleteSource = 1;
    for (int round = 0; round < 2; ++round) {
        Script script;
        bool startedTicked = false;
        script.OnDialog(L"Encrypt File", [&](HWND d) {
            startedTicked = IsDlgButtonChecked(d, 1029) == BST_CHECKED;
            FillPassword(d, L"password", L"password", round == 1, 1014);
        });
        CDlg_EncryptPassword dialog;
        ASSERT_EQ(IDOK, dialog.DoModal());
        EXPECT_TRUE(startedTicked);
        EXPECT_EQ(round == 1, dialog.m_bDeleteSource != FALSE);
    }
}

// ScreenClass takes no arguments, so the layout test passes the wanted class to it through this
// variable.
int g_screenClass = 1;
int ScreenClass()
{
    return g_screenClass;
}

std::wstring Shot(const wchar_t* name, const wchar_t* shape)
{
    return testing_support::ScreenshotPath(std::wstring(name) + L"-" + shape);
}

// Each shape's table: fields above the buttons, nothing outside the dialog; screenshots to look at.
TEST(PasswordDialogs, LaidOutForEveryShape)
{
    const struct {
        int screenClass;
        const wchar_t* name;
    } shapes[] = {{1, L"240x320"}, {2, L"320x240"}, {5, L"240x240"}};
    for (const auto& shape : shapes) {
        g_screenClass = shape.screenClass;
        DlgLayoutTables::SetScreenClassSource(ScreenClass);
        for (bool encrypt : {true, false}) {
            SCOPED_TRACE(testing::Message() << shape.name << (encrypt ? " encrypt" : " decrypt"));
            const wchar_t* title = encrypt ? L"Encrypt File" : L"Decrypt File";
            Script script;
            // Zeroed so that a dialog that never opened fails the test: box.bottom and ok.top
            // would both be 0, and 0 < 0 is false.
            RECT box{}, ok{}, cancel{}, client{};
            script.OnDialog(title, [&](HWND d) {
                SetDlgItemTextW(d, 1026, L"secret");
                UpdateWindow(d);
                GetClientRect(d, &client);
                // GetWindowRect reports screen coordinates, so the client rectangle is converted
                // to them too, as two points, before the edges are compared.
                MapWindowPoints(d, nullptr, reinterpret_cast<POINT*>(&client), 2);
                GetWindowRect(GetDlgItem(d, 1029), &box);
                GetWindowRect(GetDlgItem(d, 1014), &ok);
                GetWindowRect(GetDlgItem(d, 1015), &cancel);
                const wchar_t* name = encrypt ? L"encrypt-password" : L"decrypt-password";
                testing_support::CaptureWindowToPng(d, Shot(name, shape.name));
                PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
            });
            if (encrypt) {
                CDlg_EncryptPassword dialog;
                dialog.DoModal();
            } else {
                CDlg_DecryptPassword dialog;
                dialog.DoModal();
            }
            EXPECT_LT(box.bottom, ok.top);
            EXPECT_LT(ok.right, cancel.left);
            EXPECT_LE(cancel.right, client.right);
            EXPECT_LE(cancel.bottom, client.bottom);
        }
    }
    // Without this the source would stay installed and go on reporting 5, the last class set, to
    // later dialogs in the process.
    DlgLayoutTables::SetScreenClassSource(nullptr);
}

// Keeps a modeless progress window open over a bare popup, whose handle ownerWnd lends to the
// dialog. No modal loop runs here, so the tests call the window directly and pump messages
// themselves where they need them.
class CryptProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                                nullptr, nullptr);
        ownerWnd.m_hWnd = owner;
        window = std::make_unique<CDlg_CryptProgress>(&ownerWnd);
        ASSERT_TRUE(window->Show());
    }
    void TearDown() override
    {
        // The owned window goes first, since destroying an owner also destroys the windows it
        // owns. ownerWnd then gives up its handle before the popup is destroyed.
        window.reset();
        ownerWnd.m_hWnd = nullptr;
        DestroyWindow(owner);
    }
    HWND owner = nullptr;
    CWnd ownerWnd;
    std::unique_ptr<CDlg_CryptProgress> window;
};

TEST_F(CryptProgressTest, OwnedByItsParent)
{
    EXPECT_EQ(owner, GetWindow(window->m_hWnd, GW_OWNER));
}

// With a range of 100, positions equal percentages. 10 is shown, 20 comes too soon after it and
// leaves 10, 100 equals the range and is shown despite the same short gap, and 250 is held at 100.
TEST_F(CryptProgressTest, BarFeed)
{
    window->SetPos(5);
    EXPECT_EQ(0, window->GetBarPos()) << "range 0 shows 0 %";
    window->SetRange(100);
    Sleep(150);
    window->SetPos(10);
    EXPECT_EQ(10, window->GetBarPos());
    window->SetPos(20);
    EXPECT_EQ(10, window->GetBarPos()) << "within 100 ms of the last update";
    window->SetPos(100);
    EXPECT_EQ(100, window->GetBarPos()) << "the range is always shown";
    Sleep(150);
    window->SetPos(250);
    EXPECT_EQ(100, window->GetBarPos()) << "beyond the range";
}

TEST_F(CryptProgressTest, LastTextsReachTheScreenAndCancelStays)
{
    window->SetStatus(L"first");
    window->SetStatus(L"second");
    window->SetFile(L"file.txt");
    window->SetStatus(L"last");
    // Texts set in quick succession need not each be drawn, but the last one must be; pumping for
    // 300 ms gives a delayed update time to arrive.
    testing_support::PumpMessagesFor(300);
    EXPECT_EQ(L"last", ControlText(window->m_hWnd, 1047));
    window->SetTitle(L"File encryption");
    window->SetSubtitle(L"Encrypt file in progress");
    window->SetRange(100);
    window->SetPos(40);
    testing_support::PumpMessagesFor(300);
    testing_support::CaptureWindowToPng(window->m_hWnd, Shot(L"crypt-progress", L"240x320"));
    EXPECT_EQ(L"file.txt", ControlText(window->m_hWnd, 1059));

    HWND cancel = GetDlgItem(window->m_hWnd, 1015);
    // Sent, so both clicks are handled before the flag is read. The second checks that cancelling
    // twice neither clears the flag nor closes the window.
    for (int i = 0; i < 2; ++i) SendMessageW(window->m_hWnd, WM_COMMAND, MAKEWPARAM(1015, BN_CLICKED), (LPARAM)cancel);
    EXPECT_TRUE(window->m_bCancel);
    EXPECT_TRUE(IsWindow(window->m_hWnd)) << "the operation closes the window";
}

} // namespace
