// The registry value editors and the new-key dialog on the test device: number texts in every base with their
// range checks, typing and stepping in the DWORD editor, the proposed names and their counter, the multi-string
// lines and their warning, the new-key checks against the real registry, and each dialog captured.
#include "DialogScript.h"

#include "explorer/core/Cfg.h"
#include "explorer/core/RegistryHelpers.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/Settings.h"
#include "explorer/dialogs/RegDwordText.h"
#include "explorer/dialogs/RegEditDwordDialog.h"
#include "explorer/dialogs/RegEditMultiStringDialog.h"
#include "explorer/dialogs/RegEditStringDialog.h"
#include "explorer/dialogs/RegNewKeyDialog.h"
#include "explorer/resources/RegistryIds.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceRegistry.h"

#include <climits>
#include <commctrl.h>
#include <gtest/gtest.h>

using namespace dialog_script;

namespace {

// Keys of these tests only, below a root key Wine leaves alone.
const wchar_t kTestKey[] = L"\\Software\\FerrovaneRegEditorTests";

// The buffer starts zeroed, so an empty field or an id the dialog does not have gives an empty
// string. Texts longer than 511 characters are cut.
std::wstring FieldText(HWND dialog, int id)
{
    wchar_t text[512] = {};
    GetDlgItemTextW(dialog, id, text, 512);
    return text;
}

void Click(HWND dialog, int id)
{
    // Posted, not sent: the action returns before the dialog handles the press. Texts set or typed
    // before it with sent messages are already in place by then. Where a test must read the result
    // of a press at once, it sends WM_COMMAND itself.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

// Types the characters one by one into the control, as the input panel does.
void Type(HWND dialog, int id, const wchar_t* text)
{
    HWND field = GetDlgItem(dialog, id);
    // Each WM_CHAR is sent, so the field has dealt with one character before the next arrives. A
    // refused character therefore does not hold up those after it.
    for (const wchar_t* c = text; *c; ++c) SendMessageW(field, WM_CHAR, *c, 1);
}

// A tap on the upper or lower arrow of the up-down control.
void Step(HWND dialog, bool up)
{
    HWND spin = GetDlgItem(dialog, IDC_REG_DWORD_SPIN);
    RECT r;
    GetClientRect(spin, &r);
    // A quarter and three quarters of the height fall in the middle of the upper and the lower
    // half, whatever size the layout gives the control.
    LPARAM at = MAKELPARAM(r.right / 2, up ? r.bottom / 4 : r.bottom * 3 / 4);
    SendMessageW(spin, WM_LBUTTONDOWN, MK_LBUTTON, at);
    // Button up must follow the press at once, since an up-down control held down goes on stepping
    // by timer and one tap has to be one step.
    SendMessageW(spin, WM_LBUTTONUP, 0, at);
}

// Runs the dialog; the action runs once the window with the control stands.
// The strings the multi-string editor hands back.
std::vector<std::wstring> LinesOf(const CDlg_Reg_EditMultiString& dialog)
{
    // Copied into plain std::wstring values, so that a whole result can be compared with an
    // expected vector in one check.
    CStringArray lines;
    dialog.GetLines(lines);
    std::vector<std::wstring> texts;
    for (const CString& line : lines) texts.push_back(line.str());
    return texts;
}

// DoModal blocks until the dialog ends, so the action must finish with a press that closes it, or
// the test hangs. The actions may capture the test's locals by reference, because those outlive
// the call. The dialog's own result is returned, IDOK or IDCANCEL in these tests.
INT_PTR RunWith(CDialog& dialog, int controlId, std::function<void(HWND)> act)
{
    Script script;
    script.Add([controlId, act]() {
        // While no window has the control yet the step answers false and the action stays unused.
        // It answers true once the action has run.
        HWND window = FindWindowWithControl(controlId);
        if (!window) return false;
        act(window);
        return true;
    });
    return dialog.DoModal();
}

class RegEditors : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Deleted before the test as well as after it, because a run that was broken off never
        // reaches TearDown. The result is ignored, as the key is normally absent here.
        CeRegDeleteKey(HKEY_CURRENT_USER, kTestKey);
        // Sets the counter for proposed names back to 1, which the numbering test counts from.
        SetProfileDefaults();
        RecordBoxes(IDOK);
        // The list of recorded boxes is shared between tests, so entries of an earlier one must go
        // before a test counts its own.
        Boxes().clear();
    }
    void TearDown() override
    {
        CeRegDeleteKey(HKEY_CURRENT_USER, kTestKey);
        // Removes the presenter, so that message boxes of tests outside this fixture do not end up
        // in the recording.
        SetMessageBoxPresenter(nullptr);
    }
};

TEST(RegDwordText, FormatsEveryBase)
{
    // The texts carry no leading zeros and hexadecimal letters are capitals. For 0x124: 256 + 32 +
    // 4 = 292, and in octal 4*64 + 4*8 + 4 = 292. 0x80000000 has the top bit set and would come
    // out negative in decimal if it were formatted as a signed number.
    struct Case {
        DWORD value;
        const wchar_t *binary, *octal, *decimal, *hex;
    } cases[] = {
        {0, L"0", L"0", L"0", L"0"},
        {255, L"11111111", L"377", L"255", L"FF"},
        {0x124, L"100100100", L"444", L"292", L"124"},
        {0xFFFFFFFF, L"11111111111111111111111111111111", L"37777777777", L"4294967295", L"FFFFFFFF"},
        {0x80000000, L"10000000000000000000000000000000", L"20000000000", L"2147483648", L"80000000"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.binary, FormatDwordInBase(c.value, eRegBaseBinary)) << c.value;
        EXPECT_STREQ(c.octal, FormatDwordInBase(c.value, eRegBaseOctal)) << c.value;
        EXPECT_STREQ(c.decimal, FormatDwordInBase(c.value, eRegBaseDecimal)) << c.value;
        EXPECT_STREQ(c.hex, FormatDwordInBase(c.value, eRegBaseHex)) << c.value;
    }
}

TEST(RegDwordText, KeepsDigitsAndReadsWithRangeChecks)
{
    // Typed text first loses the characters that are no digits of its base, then the rest is read.
    // The limits sit around 2^32: octal 37777777777 is the largest value that fits and 40000000000
    // is one more. The value counts, not the length: 0ffffffff has nine digits and fits. Binary
    // texts longer than 32 digits are expected to be accepted with their lowest 32 bits, so a 1
    // far left of a final 1 gives 1. An empty text reads as 0.
    struct Case {
        int base;
        const wchar_t* typed;
        const wchar_t* kept;
        BOOL fits;
        DWORD value;
    } cases[] = {
        {eRegBaseHex, L"12G4", L"124", TRUE, 0x124},
        {eRegBaseBinary, L"102", L"10", TRUE, 2},
        {eRegBaseBinary, L"111111111111111111111111111111111", L"111111111111111111111111111111111", TRUE, 0xFFFFFFFF},
        {eRegBaseBinary, L"100000000000000000000000000000001", L"100000000000000000000000000000001", TRUE, 1},
        {eRegBaseOctal, L"9 8 7", L"7", TRUE, 7},
        {eRegBaseOctal, L"37777777777", L"37777777777", TRUE, 0xFFFFFFFF},
        {eRegBaseOctal, L"40000000000", L"40000000000", FALSE, 0},
        {eRegBaseDecimal, L"-12", L"12", TRUE, 12},
        {eRegBaseDecimal, L"4294967295", L"4294967295", TRUE, 0xFFFFFFFF},
        {eRegBaseDecimal, L"4294967296", L"4294967296", FALSE, 0},
        {eRegBaseDecimal, L"99999999999999999999999", L"99999999999999999999999", FALSE, 0},
        {eRegBaseHex, L"0xffffffff", L"0ffffffff", TRUE, 0xFFFFFFFF},
        {eRegBaseHex, L"100000000", L"100000000", FALSE, 0},
        {eRegBaseHex, L"", L"", TRUE, 0},
    };
    for (const Case& c : cases) {
        const CString kept = KeepDigitsOfBase(c.typed, c.base);
        EXPECT_STREQ(c.kept, kept) << c.typed;
        // A start value that no case expects as its result, so an untouched variable can be told
        // from a parsed one.
        DWORD value = 12345;
        EXPECT_EQ(c.fits, ParseDwordInBase(kept, c.base, value)) << c.typed;
        EXPECT_EQ(c.fits ? c.value : 12345u, value) << c.typed << ": a refused text leaves the value alone";
    }
}

TEST(RegDwordText, EmptyLinesOfMultiStringText)
{
    // Line breaks separate lines and do not end them, so there is one line more than there are
    // breaks. A text without any is one empty line, and a break at the end opens another. The last
    // case has the lines a, empty, empty, b, empty, which makes 3.
    struct Case {
        const wchar_t* text;
        int empty;
    } cases[] = {{L"", 1}, {L"a", 0}, {L"a\r\nb", 0}, {L"a\r\n\r\nb", 1}, {L"a\r\n", 1}, {L"\r\n\r\n", 3},
                 {L"a\r\n\r\n\r\nb\r\n", 3}};
    for (const Case& c : cases) EXPECT_EQ(c.empty, CountEmptyLines(c.text)) << c.text;
}

TEST_F(RegEditors, DwordTypingStepsAndBases)
{
    CDlg_Reg_EditDword dialog;
    dialog.m_strName = L"Counter";
    dialog.m_dwValue = 255;
    std::wstring name, decimal, hex, octal, binary, typed, afterBad, afterStepDown, afterWrap;
    BOOL nameEnabled = TRUE, okWhenEmpty = TRUE;
    // The action only collects what it sees and the checks follow after the dialog has closed. A
    // failed ASSERT inside would leave the lambda before the final click, and the dialog would
    // stay open.
    ASSERT_EQ(IDOK, RunWith(dialog, IDC_REG_DWORD_VALUE, [&](HWND d) {
                  name = FieldText(d, IDC_REG_DWORD_NAME);
                  nameEnabled = IsWindowEnabled(GetDlgItem(d, IDC_REG_DWORD_NAME));
                  decimal = FieldText(d, IDC_REG_DWORD_VALUE);
                  // Sent straight to the dialog, so the field is already rewritten in the new base
                  // when the next line reads it. It is the notification alone, not a press on the
                  // button.
                  SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_REG_BASE_HEX, BN_CLICKED), 0);
                  hex = FieldText(d, IDC_REG_DWORD_VALUE);
                  SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_REG_BASE_OCTAL, BN_CLICKED), 0);
                  octal = FieldText(d, IDC_REG_DWORD_VALUE);
                  SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_REG_BASE_BINARY, BN_CLICKED), 0);
                  binary = FieldText(d, IDC_REG_DWORD_VALUE);
                  // Emptied: OK is greyed; then 1 2 G 4 in hexadecimal.
                  SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_REG_BASE_HEX, BN_CLICKED), 0);
                  SetDlgItemTextW(d, IDC_REG_DWORD_VALUE, L"");
                  okWhenEmpty = IsWindowEnabled(GetDlgItem(d, IDC_REG_OK));
                  Type(d, IDC_REG_DWORD_VALUE, L"12G4");
                  typed = FieldText(d, IDC_REG_DWORD_VALUE);
                  // Nine hexadecimal digits do not fit: the eighth stays, the ninth is refused.
                  SetDlgItemTextW(d, IDC_REG_DWORD_VALUE, L"");
                  Type(d, IDC_REG_DWORD_VALUE, L"FFFFFFFFF");
                  afterBad = FieldText(d, IDC_REG_DWORD_VALUE);
                  Step(d, false);
                  afterStepDown = FieldText(d, IDC_REG_DWORD_VALUE);
                  // From FFFFFFFE the first step gives FFFFFFFF, and the second passes the top and
                  // lands on 0.
                  Step(d, true);
                  Step(d, true);
                  afterWrap = FieldText(d, IDC_REG_DWORD_VALUE);
                  Click(d, IDC_REG_OK);
              }));
    EXPECT_EQ(L"Counter", name);
    EXPECT_FALSE(nameEnabled) << "an existing value keeps its name";
    EXPECT_EQ(L"255", decimal);
    EXPECT_EQ(L"FF", hex);
    EXPECT_EQ(L"377", octal);
    EXPECT_EQ(L"11111111", binary);
    EXPECT_FALSE(okWhenEmpty);
    EXPECT_EQ(L"124", typed);
    EXPECT_EQ(L"FFFFFFFF", afterBad);
    EXPECT_EQ(L"FFFFFFFE", afterStepDown);
    EXPECT_EQ(L"0", afterWrap) << "up at 0xFFFFFFFF gives 0";
    // OK hands back the value reached with the arrows, not the 255 the dialog was opened with.
    EXPECT_EQ(0u, dialog.m_dwValue);
    EXPECT_STREQ(L"Counter", dialog.m_strName);
}

TEST_F(RegEditors, DownAtZeroWrapsAndTheValueComesBack)
{
    // m_dwValue is not set here: the expected wrap to 0xFFFFFFFF depends on a new dialog starting
    // at 0.
    CDlg_Reg_EditDword dialog;
    dialog.m_strName = L"Zero";
    ASSERT_EQ(IDOK, RunWith(dialog, IDC_REG_DWORD_VALUE, [](HWND d) {
                  Step(d, false);
                  Click(d, IDC_REG_OK);
              }));
    EXPECT_EQ(0xFFFFFFFFu, dialog.m_dwValue);
}

TEST_F(RegEditors, NewValueNamesAreNumberedAndCancelGivesTheNumberBack)
{
    // The runs build on each other through the stored counter, so their order matters. Cancel on 1
    // proposes 1 again, OK on 1 leads to 2, OK on 2 to 3, Cancel keeps 3, and OK on 3 leaves 4 for
    // the DWORD editor below.
    struct Run {
        bool confirm;
        const wchar_t* proposed;
    } runs[] = {{false, L"New Value 1"}, {true, L"New Value 1"}, {true, L"New Value 2"}, {false, L"New Value 3"},
                {true, L"New Value 3"}};
    for (const Run& run : runs) {
        CDlg_Reg_EditString dialog;
        dialog.m_bNewValue = TRUE;
        std::wstring proposed;
        BOOL nameEnabled = FALSE;
        // The result is not checked, as it differs from run to run. What a run did to the counter
        // shows in the next proposal.
        RunWith(dialog, IDC_REG_STRING_VALUE, [&](HWND d) {
            proposed = FieldText(d, IDC_REG_STRING_NAME);
            nameEnabled = IsWindowEnabled(GetDlgItem(d, IDC_REG_STRING_NAME));
            Click(d, run.confirm ? IDC_REG_OK : IDC_REG_CANCEL);
        });
        EXPECT_EQ(run.proposed, proposed);
        EXPECT_TRUE(nameEnabled);
    }
    CDlg_Reg_EditDword dword;
    dword.m_bNewValue = TRUE;
    std::wstring proposed;
    ASSERT_EQ(IDOK, RunWith(dword, IDC_REG_DWORD_VALUE, [&](HWND d) {
                  proposed = FieldText(d, IDC_REG_DWORD_NAME);
                  // The proposed name is only a suggestion: a new value's name field can be
                  // overwritten, and the typed name is the one handed back.
                  SetDlgItemTextW(d, IDC_REG_DWORD_NAME, L"Typed name");
                  Click(d, IDC_REG_OK);
              }));
    EXPECT_EQ(L"New Value 4", proposed) << "one counter for all editors";
    EXPECT_STREQ(L"Typed name", dword.m_strName);
    SetProfileDefaults();
    EXPECT_EQ(1u, GetProfileSettings().m_dwRegNewValueCounter);
}

TEST_F(RegEditors, StringEditorHandsTheTextBack)
{
    CDlg_Reg_EditString dialog;
    dialog.m_strName = L"(Default)";
    // The variable must appear as written. If the editor expanded it, pressing OK would store the
    // expanded path in its place.
    dialog.m_strValue = L"%SystemRoot%\\app";
    std::wstring shown;
    ASSERT_EQ(IDOK, RunWith(dialog, IDC_REG_STRING_VALUE, [&](HWND d) {
                  shown = FieldText(d, IDC_REG_STRING_VALUE);
                  SetDlgItemTextW(d, IDC_REG_STRING_VALUE, L"changed");
                  Click(d, IDC_REG_OK);
              }));
    EXPECT_EQ(L"%SystemRoot%\\app", shown);
    EXPECT_STREQ(L"changed", dialog.m_strValue);
    EXPECT_STREQ(L"(Default)", dialog.m_strName);
}

TEST_F(RegEditors, MultiStringLinesAndTheEmptyLineWarning)
{
    // The wording depends on the number of empty lines: one gives "the empty string", two or more
    // give "all empty strings". An empty field counts as one empty line, so it warns and hands
    // back no strings at all.
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> lines;
        const wchar_t* warning;  // null: none
    } cases[] = {
        {L"a\r\n\r\nb", {L"a", L"b"},
         L"Data of type REG_MULTI_SZ cannot contain empty strings. Registry editor will remove the empty string found."},
        {L"a\r\n\r\n\r\nb", {L"a", L"b"},
         L"Data of type REG_MULTI_SZ cannot contain empty strings. Registry editor will remove all empty strings found."},
        {L"", {},
         L"Data of type REG_MULTI_SZ cannot contain empty strings. Registry editor will remove the empty string found."},
        {L"one\r\ntwo", {L"one", L"two"}, nullptr},
    };
    for (const Case& c : cases) {
        // Every case counts its boxes from zero.
        Boxes().clear();
        CDlg_Reg_EditMultiString dialog;
        dialog.m_strName = L"List";
        std::wstring text = c.text;
        ASSERT_EQ(IDOK, RunWith(dialog, IDC_REG_MULTI_VALUE, [&](HWND d) {
                      SetDlgItemTextW(d, IDC_REG_MULTI_VALUE, text.c_str());
                      Click(d, IDC_REG_OK);
                  }));
        const std::vector<std::wstring> got = LinesOf(dialog);
        EXPECT_EQ(c.lines, got) << c.text;
        if (c.warning) {
            // ASSERT rather than EXPECT, because the next lines read the first entry, which does
            // not exist if no box came.
            ASSERT_EQ(1u, Boxes().size()) << c.text;
            EXPECT_EQ(c.warning, Boxes()[0].text);
            EXPECT_EQ(L"Edit MultiString", Boxes()[0].title);
        } else {
            EXPECT_TRUE(Boxes().empty()) << c.text;
        }
    }
}

TEST_F(RegEditors, MultiStringShowsTheStringsOneALine)
{
    CDlg_Reg_EditMultiString dialog;
    CStringArray given;
    given.Add(L"first");
    given.Add(L"second");
    dialog.SetLines(given);
    std::wstring shown;
    ASSERT_EQ(IDOK, RunWith(dialog, IDC_REG_MULTI_VALUE, [&](HWND d) {
                  shown = FieldText(d, IDC_REG_MULTI_VALUE);
                  Click(d, IDC_REG_OK);
              }));
    // Joined without a line break at the end. A trailing one would count as an empty line and
    // bring up the warning.
    EXPECT_EQ(L"first\r\nsecond", shown);
    CStringArray back;
    dialog.GetLines(back);
    ASSERT_EQ(2, back.GetCount());
    EXPECT_STREQ(L"first", back[0]);
    EXPECT_STREQ(L"second", back[1]);
    EXPECT_TRUE(Boxes().empty());
}

// Strings with empty ones among them: OK on the text as shown hands them back as they came, without the
// warning; a changed text drops the empty lines with it.
TEST_F(RegEditors, MultiStringLeftAsShownKeepsItsEmptyStrings)
{
    // The given strings show as an empty line, a, an empty line and b. The edited text differs
    // only in its last letter, yet that is enough for both empty lines to be dropped, with one box
    // for the two.
    struct Case {
        const char* what;
        const wchar_t* typed;  // null: the text is left as shown
        std::vector<std::wstring> back;
        size_t boxes;
    } cases[] = {
        {"left as shown", nullptr, {L"", L"a", L"", L"b"}, 0},
        {"edited", L"\r\na\r\n\r\nc", {L"a", L"c"}, 1},
    };
    for (const Case& c : cases) {
        Boxes().clear();
        CDlg_Reg_EditMultiString dialog;
        dialog.m_strName = L"List";
        CStringArray given;
        for (const wchar_t* item : {L"", L"a", L"", L"b"}) given.Add(item);
        dialog.SetLines(given);
        ASSERT_EQ(IDOK, RunWith(dialog, IDC_REG_MULTI_VALUE, [&](HWND d) {
                      if (c.typed) SetDlgItemTextW(d, IDC_REG_MULTI_VALUE, c.typed);
                      Click(d, IDC_REG_OK);
                  }));
        const std::vector<std::wstring> got = LinesOf(dialog);
        EXPECT_EQ(c.back, got) << c.what;
        EXPECT_EQ(c.boxes, Boxes().size()) << c.what;
    }
}

TEST_F(RegEditors, NewKeyRefusesBlankAndExistingNamesAndReportsFailures)
{
    // One call makes the test key and the key below it, as SetUp has just removed both. The
    // new-key dialog needs the parent to be there and a name to collide with.
    ASSERT_EQ(0, CreateRegKey(CString(kTestKey) + L"\\Existing", HKEY_CURRENT_USER));
    CDlg_Reg_NewKey dialog;
    dialog.m_hRoot = HKEY_CURRENT_USER;
    dialog.m_strPath = kTestKey;
    BOOL okAtStart = TRUE, okWithBlanks = FALSE;
    size_t boxesAfterBlank = 0, boxesAfterExisting = 0;
    ASSERT_EQ(IDOK, RunWith(dialog, IDC_REG_KEY_NAME, [&](HWND d) {
                  okAtStart = IsWindowEnabled(GetDlgItem(d, IDC_REG_OK));
                  // Blanks are enough to enable OK, which is greyed only while the field is empty.
                  // They are refused when OK is handled, hence the box that follows.
                  Type(d, IDC_REG_KEY_NAME, L"   ");
                  okWithBlanks = IsWindowEnabled(GetDlgItem(d, IDC_REG_OK));
                  // Sent, so that the box is recorded before the next line counts. A refused name
                  // leaves the dialog open, and the same window takes the next attempt.
                  SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_REG_OK, BN_CLICKED), 0);
                  boxesAfterBlank = Boxes().size();
                  // Differs from the existing key only in case: registry key names are compared
                  // without regard to case, so this must count as taken.
                  SetDlgItemTextW(d, IDC_REG_KEY_NAME, L"existing");
                  SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_REG_OK, BN_CLICKED), 0);
                  boxesAfterExisting = Boxes().size();
                  // The blanks around the name are cut off, and both the created key and m_strName
                  // are plain "Fresh".
                  SetDlgItemTextW(d, IDC_REG_KEY_NAME, L"  Fresh  ");
                  Click(d, IDC_REG_OK);
              }));
    EXPECT_FALSE(okAtStart);
    EXPECT_TRUE(okWithBlanks);
    ASSERT_EQ(2u, Boxes().size());
    EXPECT_EQ(1u, boxesAfterBlank);
    EXPECT_EQ(2u, boxesAfterExisting);
    EXPECT_EQ(L"You must enter a key name.", Boxes()[0].text);
    EXPECT_EQ(L"Empty key name", Boxes()[0].subtitle);
    EXPECT_EQ(L"A key with that name already exists. Please choose a different name.", Boxes()[1].text);
    EXPECT_EQ(L"Key already exists", Boxes()[1].subtitle);
    EXPECT_STREQ(L"Fresh", dialog.m_strName);
    // 0 means that the key could be opened and has no subkeys. The check proves creation only as
    // long as a missing key gives some other number.
    EXPECT_EQ(0, CountRegSubKeys(CString(kTestKey) + L"\\Fresh", HKEY_CURRENT_USER)) << "the key was created";

    // Directly below a root key.
    CDlg_Reg_NewKey atRoot;
    // m_strPath stays empty, so the name alone is the path below the root, without a backslash in
    // front.
    atRoot.m_hRoot = HKEY_CURRENT_USER;
    ASSERT_EQ(IDOK, RunWith(atRoot, IDC_REG_KEY_NAME, [](HWND d) {
                  SetDlgItemTextW(d, IDC_REG_KEY_NAME, L"FerrovaneRegEditorTopKey");
                  Click(d, IDC_REG_OK);
              }));
    EXPECT_EQ(0, CountRegSubKeys(L"FerrovaneRegEditorTopKey", HKEY_CURRENT_USER));
    // This key lies outside the test key, so the fixture does not remove it.
    CeRegDeleteKey(HKEY_CURRENT_USER, L"FerrovaneRegEditorTopKey");

    // A key that cannot be made is reported with the registry's reason, not as an existing key.
    Boxes().clear();
    CDlg_Reg_NewKey failing;
    // No key is open under this handle, so creation fails with error 6, ERROR_INVALID_HANDLE. The
    // number is widened to pointer size before it is cast to a handle.
    failing.m_hRoot = reinterpret_cast<HKEY>(static_cast<LONG_PTR>(0x7A000001));
    // IDCANCEL shows that the failed OK did not close the dialog: it was still open for the Cancel
    // posted after it.
    ASSERT_EQ(IDCANCEL, RunWith(failing, IDC_REG_KEY_NAME, [](HWND d) {
                  SetDlgItemTextW(d, IDC_REG_KEY_NAME, L"Nowhere");
                  SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_REG_OK, BN_CLICKED), 0);
                  Click(d, IDC_REG_CANCEL);
              }));
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ(L"Error creating registry key", Boxes()[0].subtitle);
    // Only the code is looked for, as the rest of the message may vary. The comma keeps a longer
    // code such as 0x6F from matching.
    EXPECT_NE(std::wstring::npos, Boxes()[0].text.find(L"Error code: 0x6,")) << Boxes()[0].text;
}

// Each dialog as the device screen shows it (run again on 320x240 and 480x640 devices).
// A name with a backslash is refused and creates nothing (the registry would make a path of keys of it).
TEST_F(RegEditors, NewKeyRefusesNamesWithABackslash)
{
    ASSERT_EQ(0, CreateRegKey(CString(kTestKey) + L"\\Existing", HKEY_CURRENT_USER));
    // The backslash stands in the middle, alone, at the end and at the start. The last name would
    // lead below a key that exists, which the count under Existing would reveal.
    for (const wchar_t* name : {L"a\\b", L"\\", L"x\\", L"\\y", L"Existing\\New"}) {
        Boxes().clear();
        CDlg_Reg_NewKey dialog;
        dialog.m_hRoot = HKEY_CURRENT_USER;
        dialog.m_strPath = kTestKey;
        EXPECT_EQ(IDCANCEL, RunWith(dialog, IDC_REG_KEY_NAME, [&](HWND d) {
                      SetDlgItemTextW(d, IDC_REG_KEY_NAME, name);
                      // Handled in full before Cancel is posted, so an accepted name would make
                      // the run return IDOK.
                      SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_REG_OK, BN_CLICKED), 0);
                      Click(d, IDC_REG_CANCEL);
                  }));
        ASSERT_EQ(1u, Boxes().size()) << name;
        EXPECT_EQ(L"A key name cannot contain a backslash (\\). Please enter another key name.", Boxes()[0].text);
        EXPECT_EQ(L"Key name with a backslash", Boxes()[0].subtitle);
        // Existing is the one subkey allowed. Had "a\b" been taken as a path, a key "a" would make
        // it two.
        EXPECT_EQ(1, CountRegSubKeys(kTestKey, HKEY_CURRENT_USER)) << name;
        EXPECT_EQ(0, CountRegSubKeys(CString(kTestKey) + L"\\Existing", HKEY_CURRENT_USER)) << name;
    }
}

TEST_F(RegEditors, Screenshots)
{
    const std::wstring folder = testing_support::BuildFolder() + L"\\screenshots";
    // The result is ignored, since the folder is usually left from an earlier run.
    CreateDirectoryW(folder.c_str(), nullptr);
    wchar_t size[32];
    // The screen size goes into the file name, so that runs on different devices do not overwrite
    // each other's pictures.
    swprintf(size, 32, L"%dx%d", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    // Opens the dialog, fills it if asked, measures the layout, saves the picture and cancels. The
    // measurements are checked after closing, so a bad layout still leaves its picture to look at.
    auto capture = [&](CDialog& dialog, int controlId, const wchar_t* name, std::function<void(HWND)> fill) {
        bool captured = false;
        RECT ok{}, field{};
        // Starts above any real position, so the first visible child replaces it.
        int highest = INT_MAX;
        RunWith(dialog, controlId, [&](HWND d) {
            if (fill) fill(d);
            // Paints everything at once. Otherwise the capture could come before the paint
            // messages have been handled and show stale or blank controls.
            RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            GetWindowRect(GetDlgItem(d, IDC_REG_OK), &ok);
            GetWindowRect(GetDlgItem(d, controlId), &field);
            for (HWND child = GetWindow(d, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                RECT r;
                GetWindowRect(child, &r);
                // Turns the two corners from screen into client coordinates, so that the top is
                // measured from the dialog's own upper edge. The OK button and the field stay in
                // screen coordinates, as they are only compared with each other.
                MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&r), 2);
                if (IsWindowVisible(child) && r.top < highest) highest = r.top;
            }
            captured = testing_support::CaptureWindowToPng(d, folder + L"\\" + name + L"-" + size + L".png");
            // Cancel keeps the pictures free of effects: the proposed name's number is given back
            // and no key is created.
            Click(d, IDC_REG_CANCEL);
        });
        EXPECT_TRUE(captured) << name;
        // The main field must end above the OK button, which fails if the two overlap on a small
        // screen.
        EXPECT_LT(field.bottom, ok.top) << name;
        EXPECT_GT(highest, ScaleForDpi(30)) << name << ": the controls leave the header's line free";
    };
    CDlg_Reg_EditDword dword;
    dword.m_strName = L"Counter";
    dword.m_dwValue = 255;
    capture(dword, IDC_REG_DWORD_VALUE, L"reg-edit-dword", nullptr);
    CDlg_Reg_EditString text;
    // As a new value it shows the proposed name in an enabled field, while the DWORD and
    // multi-string pictures show an existing value's name.
    text.m_bNewValue = TRUE;
    text.m_strValue = L"%SystemRoot%\\Help";
    capture(text, IDC_REG_STRING_VALUE, L"reg-edit-string", nullptr);
    CDlg_Reg_EditMultiString multi;
    multi.m_strName = L"Servers";
    CStringArray lines;
    lines.Add(L"alpha");
    lines.Add(L"beta");
    multi.SetLines(lines);
    capture(multi, IDC_REG_MULTI_VALUE, L"reg-edit-multi", nullptr);
    CDlg_Reg_NewKey key;
    key.m_hRoot = HKEY_CURRENT_USER;
    key.m_strPath = kTestKey;
    capture(key, IDC_REG_KEY_NAME, L"reg-new-key", [](HWND d) { SetDlgItemTextW(d, IDC_REG_KEY_NAME, L"Settings"); });
}

} // namespace
