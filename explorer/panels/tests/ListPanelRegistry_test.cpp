// The list pane's registry mode in a real window on the test device, with the real editors: the root keys,
// a key's rows and texts, taps and history, each value type modified and read back through the registry API,
// new values and keys, deletion with subkeys, two lists on one key, bad data, and screenshots.
#include "explorer/core/Cfg.h"
#include "explorer/core/RegistryHelpers.h"
#include "explorer/core/Settings.h"
#include "explorer/dialogs/RegEditorDialogs.h"
#include "explorer/dialogs/tests/DialogScript.h"
#include "explorer/panels/RegChangeList.h"
#include "explorer/panels/tests/ListPaneHost.h"
#include "explorer/panels/tests/MenuWatcher.h"
#include "explorer/resources/RegistryIds.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/wince/DeviceRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace testing_support;
using namespace dialog_script;

// Every key of these tests lies below this one, which only they use.
const wchar_t kKey[] = L"\\Software\\FerrovaneRegPaneTests";
const HKEY kRoot = HKEY_CURRENT_USER;

// Writes one value below kRoot, in the test key unless another is given. The size is in bytes, and
// the data goes in exactly as passed, which lets tests store unterminated strings and numbers of
// the wrong size.
void SetValue(const wchar_t* name, DWORD type, const void* data, DWORD size, const wchar_t* key = kKey)
{
    ASSERT_TRUE(WriteRegValue(key, name, kRoot, type, data, size)) << name;
}

// Stores the text with its terminating null: "hello" becomes (5 + 1) * 2 = 12 bytes.
void SetText(const wchar_t* name, DWORD type, const std::wstring& text)
{
    SetValue(name, type, text.c_str(), (DWORD)((text.size() + 1) * sizeof(wchar_t)));
}

// Reads the value through the registry helpers and not through the list. A failed read gives
// REG_NONE and leaves the caller's data as it was, so the tests use REG_NONE to mean that the
// value does not exist; none of them stores a value of that type.
DWORD TypeOf(const wchar_t* name, std::vector<BYTE>* data = nullptr)
{
    DWORD type = 0;
    std::vector<BYTE> bytes;
    if (!ReadRegValue(kKey, name, kRoot, type, bytes)) return REG_NONE;
    if (data) *data = bytes;
    return type;
}

// Takes the length from the byte count, so null characters inside and at the end stay in the
// string and can be compared. An odd last byte is dropped by the division.
std::wstring TextOf(const std::vector<BYTE>& data)
{
    return std::wstring(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
}

// Runs the action while the editor with the control stands (the pane's editors are modal).
void WhenShown(Script& script, int controlId, std::function<void(HWND)> act)
{
    // Id and action are captured by value because the step runs after this function has returned.
    // What the action itself captures by reference must outlive the script.
    script.Add([controlId, act]() {
        // As long as no window has the control, the step reports false and has done nothing; true
        // marks it as finished.
        HWND window = FindWindowWithControl(controlId);
        if (!window) return false;
        act(window);
        return true;
    });
}

// Posted, so the scripted step returns first and the dialog handles the button afterwards in its
// own message loop, instead of closing while the step is still working on it.
void Press(HWND dialog, int id)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

// Fixture with a fresh registry key, a real pane and the real editors. m_changes connects the
// lists that show registry keys, so an edit made through one pane can reach another. Message boxes
// are answered and recorded, which lets tests count and read them; the stored result is read back
// apart from the list.
class ListPanelRegistry : public ::testing::Test {
protected:
    // Runs once for the whole suite, before the first test opens an editor.
    static void SetUpTestSuite() { InstallRegistryEditorDialogs(); }

    void SetUp() override
    {
        // Also undoes what an earlier test changed, such as the digit base or the switch that
        // hides keys, as TearDown does not restore the settings.
        SetProfileDefaults();
        // Removes what an interrupted run left behind. On a normal run there is no such key, and
        // the result is ignored.
        CeRegDeleteKey(kRoot, kKey);
        ASSERT_EQ(0, CreateRegKey(kKey, kRoot));
        RecordBoxes(IDYES);
        // Several tests expect exactly one box without clearing first, so the count has to start
        // at zero.
        Boxes().clear();
        ASSERT_TRUE(m_host.Open());
        Pane().Show(TRUE);
        m_changes.Add(&Pane());
    }
    void TearDown() override
    {
        // Has to happen here: the host is destroyed after TearDown and before m_changes, which
        // would otherwise still list a pane that is gone.
        m_changes.Remove(&Pane());
        SetMessageBoxPresenter(nullptr);
        CeRegDeleteKey(kRoot, kKey);
    }

    // Fills the test key with seven values, one of them unnamed, and the subkeys a and B, with
    // Deeper below B. Tests depend on these counts and names, so an addition here changes the row
    // lists and totals they expect.
    void FillKey()
    {
        const DWORD byte255 = 255;
        SetValue(L"Count", REG_DWORD, &byte255, sizeof byte255);
        // Most significant byte first: 00 00 01 00 is 0x100, or 256. Read in the other byte order
        // it would be 65536, so a mix-up shows in the cell.
        const BYTE bigEndian[] = {0, 0, 1, 0};
        SetValue(L"Big", REG_DWORD_BIG_ENDIAN, bigEndian, sizeof bigEndian);
        const BYTE blob[] = {1, 2, 3};
        SetValue(L"Blob", REG_BINARY, blob, sizeof blob);
        // The compiler adds one more null to the literal, so the array is a, 0, b, 0, 0: two
        // strings and the terminator of the list, 10 bytes in all.
        const wchar_t multi[] = L"a\0b\0";
        SetValue(L"Multi", REG_MULTI_SZ, multi, sizeof multi);
        SetText(L"Text", REG_SZ, L"hello");
        SetText(L"Path", REG_EXPAND_SZ, L"%SystemRoot%\\app");
        // The empty name addresses the key's default value, which the list shows as "<NO NAME>".
        SetText(L"", REG_SZ, L"dflt");
        ASSERT_EQ(0, CreateRegKey((std::wstring(kKey) + L"\\a").c_str(), kRoot));
        ASSERT_EQ(0, CreateRegKey((std::wstring(kKey) + L"\\B").c_str(), kRoot));
        ASSERT_EQ(0, CreateRegKey((std::wstring(kKey) + L"\\B\\Deeper").c_str(), kRoot));
    }

    // Opens the row's editor; the action runs in it once it stands.
    void EditRow(const wchar_t* name, int controlId, std::function<void(HWND)> act)
    {
        // The script must be set up before the editor opens, since EditValueRow returns only after
        // the modal dialog has closed.
        Script script;
        WhenShown(script, controlId, act);
        Pane().EditValueRow(RowOf(name));
    }

    CListPanel& Pane() { return m_host.Pane(); }
    // Without a pane argument this reads the fixture's own list; tests with a second list pass
    // theirs.
    std::wstring Cell(int row, int column, CListPanel* pane = nullptr)
    {
        return (const wchar_t*)(pane ? pane : &Pane())->GetItemText(row, column);
    }
    std::vector<std::wstring> Names(CListPanel* pane = nullptr)
    {
        CListPanel& p = pane ? *pane : Pane();
        std::vector<std::wstring> names;
        for (int row = 0; row < p.GetItemCount(); ++row) names.push_back(Cell(row, 0, &p));
        return names;
    }
    // Returns the first row whose name matches exactly, case included, or -1. Keys are listed
    // above values, so for a name used by both this finds the key.
    int RowOf(const std::wstring& name, CListPanel* pane = nullptr)
    {
        CListPanel& p = pane ? *pane : Pane();
        for (int row = 0; row < p.GetItemCount(); ++row)
            if (Cell(row, 0, &p) == name) return row;
        return -1;
    }
    void TapRow(int row)
    {
        // Waits out the double-click time, so that two taps in a row are not taken as one double
        // tap.
        PumpMessagesFor(GetDoubleClickTime() + 100);
        RECT r = {};
        Pane().GetItemRect(row, &r, LVIR_LABEL);
        StylusTap(Pane().m_hWnd, r.left + 8, (r.top + r.bottom) / 2);
    }

    CRegChangeList m_changes;
    CListPaneHost m_host;
};

// The root keys stand in a fixed order, not a sorted one, and there is no ".." row above them.
TEST_F(ListPanelRegistry, RootKeysInTheirOrder)
{
    Pane().ShowRegistryRoot();
    ASSERT_EQ(eListREG, Pane().GetState());
    EXPECT_EQ((std::vector<std::wstring>{L"HKEY_CLASSES_ROOT", L"HKEY_LOCAL_MACHINE", L"HKEY_CURRENT_USER",
                                         L"HKEY_USERS"}),
              Names());
    for (int row = 0; row < 4; ++row) EXPECT_EQ(L"REG_KEY", Cell(row, 1));
    EXPECT_FALSE(Pane().CanGoUp());
    // A hold on a root key opens no menu and does not open the key either.
    PumpMessagesFor(GetDoubleClickTime() + 100);
    RECT r = {};
    Pane().GetItemRect(0, &r, LVIR_LABEL);
    Hold(Pane().m_hWnd, r.left + 8, (r.top + r.bottom) / 2);
    PumpMessagesFor(200);
    // A null root means that the list still shows the root keys, so the hold opened none of them.
    EXPECT_EQ(nullptr, Pane().GetRegistryRoot());
    EXPECT_EQ(4, Pane().GetItemCount());
    // Tapping a root key opens it.
    TapRow(2);
    EXPECT_EQ(HKEY_CURRENT_USER, Pane().GetRegistryRoot());
    EXPECT_EQ(L"..", Cell(0, 0));
    EXPECT_TRUE(Pane().CanGoUp());
}

TEST_F(ListPanelRegistry, KeyShowsParentKeysThenValuesWithTheirTexts)
{
    FillKey();
    Pane().ShowRegistryKey(kRoot, kKey);
    // Z to A on the first listing, as the folder listings: ".." first, keys, then values.
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"B", L"a", L"Text", L"Path", L"Multi", L"Count", L"Blob", L"Big",
                                         L"<NO NAME>"}),
              Names());
    // The expected texts show the special cases: the big-endian number has no type text and
    // appears in hexadecimal and decimal, binary data shows nothing, each string of a multi-string
    // is followed by a space, the path is not expanded, and the unnamed value stands in
    // parentheses.
    struct Row {
        const wchar_t *name, *type, *data;
    } rows[] = {{L"B", L"REG_KEY", L""},          {L"Count", L"DWORD", L"255"},
                {L"Big", L"", L"0x00000100 (256)"}, {L"Blob", L"Binary", L""},
                {L"Multi", L"Multi-String", L"a b "}, {L"Text", L"String", L"hello"},
                {L"Path", L"String", L"%SystemRoot%\\app"}, {L"<NO NAME>", L"String", L"(dflt)"}};
    for (const Row& r : rows) {
        const int row = RowOf(r.name);
        ASSERT_GE(row, 0) << r.name;
        EXPECT_EQ(r.type, Cell(row, 1)) << r.name;
        EXPECT_EQ(r.data, Cell(row, 2)) << r.name;
    }
    // The DWORD in each digit base.
    struct Base {
        // 255 in the four settings: 0 is binary (11111111), 1 octal (3 * 64 + 7 * 8 + 7), 2
        // decimal and 3 hexadecimal (FF).
        DWORD base;
        const wchar_t* text;
    } bases[] = {{0, L"11111111"}, {1, L"377"}, {2, L"255"}, {3, L"FF"}};
    for (const Base& b : bases) {
        GetProfileSettings().m_dwRegDigitBase = b.base;
        // The setting is changed directly, so the rows have to be built again before the cell can
        // show the new base.
        Pane().Refresh();
        EXPECT_EQ(b.text, Cell(RowOf(L"Count"), 2)) << b.base;
    }
    // Keys off: only ".." and the values.
    GetProfileSettings().m_bListShowKeys = 0;
    Pane().Refresh();
    EXPECT_EQ(-1, RowOf(L"B"));
    // The full listing has 10 rows: "..", two keys and seven values. Without the two keys 8
    // remain.
    EXPECT_EQ(8, Pane().GetItemCount());
}

TEST_F(ListPanelRegistry, TapsOpenKeysAndBackAndForwardMoveThroughThem)
{
    FillKey();
    Pane().ShowRegistryKey(kRoot, kKey);
    TapRow(RowOf(L"B"));
    EXPECT_EQ(std::wstring(kKey) + L"\\B", (const wchar_t*)Pane().GetRegistryPath());
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"Deeper"}), Names());
    TapRow(RowOf(L"Deeper"));
    EXPECT_EQ(std::wstring(kKey) + L"\\B\\Deeper", (const wchar_t*)Pane().GetRegistryPath());
    // The taps left a history of the test key, B and Deeper. Two steps back reach the test key and
    // one forward returns to B; from there ".." leads to the parent by position in the tree.
    Pane().GoBack();
    EXPECT_EQ(std::wstring(kKey) + L"\\B", (const wchar_t*)Pane().GetRegistryPath());
    Pane().GoBack();
    EXPECT_EQ(std::wstring(kKey), (const wchar_t*)Pane().GetRegistryPath());
    Pane().GoForward();
    EXPECT_EQ(std::wstring(kKey) + L"\\B", (const wchar_t*)Pane().GetRegistryPath());
    TapRow(RowOf(L".."));
    EXPECT_EQ(std::wstring(kKey), (const wchar_t*)Pane().GetRegistryPath());
    Pane().GoUp();
    // Going up is not bounded by the key the listing started from: it reaches the parent of the
    // test key.
    EXPECT_EQ(L"\\Software", std::wstring(Pane().GetRegistryPath()));
}

TEST_F(ListPanelRegistry, ModifyKeepsEachTypeAndShowsWhatIsStored)
{
    FillKey();
    Pane().ShowRegistryKey(kRoot, kKey);
    EditRow(L"Count", IDC_REG_DWORD_VALUE, [](HWND d) {
        SetDlgItemTextW(d, IDC_REG_DWORD_VALUE, L"256");
        Press(d, IDC_REG_OK);
    });
    DWORD value = 0;
    // Read from the registry, while the cell check below reads the list; together they show that
    // the list displays what was really stored.
    EXPECT_TRUE(ReadRegDword(value, kKey, L"Count", kRoot));
    EXPECT_EQ(256u, value);
    EXPECT_EQ(L"256", Cell(RowOf(L"Count"), 2));
    EditRow(L"Path", IDC_REG_STRING_VALUE, [](HWND d) {
        SetDlgItemTextW(d, IDC_REG_STRING_VALUE, L"%TEMP%\\x");
        Press(d, IDC_REG_OK);
    });
    std::vector<BYTE> data;
    EXPECT_EQ((DWORD)REG_EXPAND_SZ, TypeOf(L"Path", &data)) << "REG_EXPAND_SZ stays REG_EXPAND_SZ";
    // Eight characters and the terminator make 9. The variable is stored as typed, not expanded.
    EXPECT_EQ(std::wstring(L"%TEMP%\\x", 9), TextOf(data));
    EXPECT_EQ(L"%TEMP%\\x", Cell(RowOf(L"Path"), 2));
    std::wstring shownName;
    // The unnamed value has two display names, "<NO NAME>" in the list and "(Default)" in the
    // editor. Neither may end up as a real value name, which the REG_NONE check below confirms for
    // the list's one.
    EditRow(L"<NO NAME>", IDC_REG_STRING_VALUE, [&](HWND d) {
        wchar_t name[64] = {};
        GetDlgItemTextW(d, IDC_REG_STRING_NAME, name, 64);
        shownName = name;
        SetDlgItemTextW(d, IDC_REG_STRING_VALUE, L"new default");
        Press(d, IDC_REG_OK);
    });
    EXPECT_EQ(L"(Default)", shownName);
    EXPECT_EQ((DWORD)REG_SZ, TypeOf(L"", &data));
    EXPECT_EQ(std::wstring(L"new default", 12), TextOf(data));
    EXPECT_EQ(L"(new default)", Cell(RowOf(L"<NO NAME>"), 2));
    EXPECT_EQ((DWORD)REG_NONE, TypeOf(L"<NO NAME>")) << "no value of that name was made";
    EditRow(L"Multi", IDC_REG_MULTI_VALUE, [](HWND d) {
        // The line in the middle is empty. An empty string cannot be told from the end of a
        // multi-string list, so it is left out with a warning and x and y are stored.
        SetDlgItemTextW(d, IDC_REG_MULTI_VALUE, L"x\r\n\r\ny");
        Press(d, IDC_REG_OK);
    });
    EXPECT_EQ((DWORD)REG_MULTI_SZ, TypeOf(L"Multi", &data));
    EXPECT_EQ(std::wstring(L"x\0y\0\0", 5), TextOf(data)) << "two strings and the list's final terminator";
    EXPECT_EQ(L"x y ", Cell(RowOf(L"Multi"), 2));
    ASSERT_EQ(1u, Boxes().size()) << "one warning about the empty line";
    // A binary value has no editor.
    Pane().EditValueRow(RowOf(L"Blob"));
    // Still the one box from before. No script is running here, so an editor that did open would
    // have nobody to close it.
    EXPECT_EQ(1u, Boxes().size());
}

// Every string of the data is read, empty ones and text after a null character included; what the editor
// cannot show whole is edited only after a question, and OK with nothing changed writes nothing.
TEST_F(ListPanelRegistry, ModifyThenOkWithNothingChangedKeepsEveryByte)
{
    // The data strings are built with explicit lengths because a null inside the literal would
    // otherwise end them. "Gap" holds a, 0, 0, b, 0, 0, which are the strings "a", "" and "b", so
    // its cell reads "a  b " with two spaces in the middle. "None" has no bytes at all, not even a
    // terminator, and must stay that way.
    const struct Case {
        const wchar_t* name;
        DWORD type;
        std::wstring data;
        int field;
        const wchar_t* shown;  // the editor's field
        const wchar_t* cell;   // the Data column
        bool asked;            // not shown whole: asked before the editor opens
    } cases[] = {
        {L"Gap", REG_MULTI_SZ, std::wstring(L"a\0\0b\0\0", 6), IDC_REG_MULTI_VALUE, L"a\r\n\r\nb", L"a  b ", true},
        {L"Lead", REG_MULTI_SZ, std::wstring(L"\0a\0\0", 4), IDC_REG_MULTI_VALUE, L"\r\na", L" a ", true},
        {L"Split", REG_SZ, std::wstring(L"abc\0def\0", 8), IDC_REG_STRING_VALUE, L"abc", L"abc", true},
        {L"None", REG_MULTI_SZ, std::wstring(), IDC_REG_MULTI_VALUE, L"", L"", false},
        {L"Two", REG_MULTI_SZ, std::wstring(L"x\0y\0\0", 5), IDC_REG_MULTI_VALUE, L"x\r\ny", L"x y ", false},
    };
    for (const Case& c : cases) SetValue(c.name, c.type, c.data.data(), (DWORD)(c.data.size() * sizeof(wchar_t)));
    Pane().ShowRegistryKey(kRoot, kKey);
    for (const Case& c : cases) {
        const std::string what = testing::PrintToString(std::wstring(c.name));
        EXPECT_EQ(c.cell, Cell(RowOf(c.name), 2)) << what;
        // Cleared for each case, as the number of boxes is compared with the case's own
        // expectation.
        Boxes().clear();
        std::wstring shown;
        EditRow(c.name, c.field, [&](HWND d) {
            wchar_t text[64] = {};
            GetDlgItemTextW(d, c.field, text, 64);
            shown = text;
            // OK without touching the field: the bytes must survive even where the field shows
            // only part of them, as with "Split", where "def" is hidden behind the null.
            Press(d, IDC_REG_OK);
        });
        EXPECT_EQ(c.shown, shown) << what;
        std::vector<BYTE> data;
        EXPECT_EQ(c.type, TypeOf(c.name, &data)) << what;
        EXPECT_EQ(c.data, TextOf(data)) << what << ": kept byte for byte";
        EXPECT_EQ(c.asked ? 1u : 0u, Boxes().size()) << what;
        if (c.asked && !Boxes().empty()) {
            EXPECT_EQ(L"Value not shown whole", Boxes()[0].subtitle) << what;
        }
    }
    // No to the question: the editor does not open.
    RecordBoxes(IDNO);
    bool opened = false;
    EditRow(L"Split", IDC_REG_STRING_VALUE, [&](HWND d) {
        opened = true;
        // Not expected to run. If the editor opens after all, this closes it, and the test fails
        // instead of hanging in the modal dialog.
        Press(d, IDC_REG_CANCEL);
    });
    EXPECT_FALSE(opened);
    // Yes and a change: what the editor shows is written.
    RecordBoxes(IDYES);
    EditRow(L"Gap", IDC_REG_MULTI_VALUE, [](HWND d) {
        SetDlgItemTextW(d, IDC_REG_MULTI_VALUE, L"a\r\n\r\nc");
        Press(d, IDC_REG_OK);
    });
    std::vector<BYTE> data;
    TypeOf(L"Gap", &data);
    // Once the text is changed, the field's content replaces the stored data, and the empty line
    // is left out: a, 0, c, 0, 0.
    EXPECT_EQ(std::wstring(L"a\0c\0\0", 5), TextOf(data));
}

TEST_F(ListPanelRegistry, AnEditInOneListShowsInTheOtherOnTheSameKey)
{
    FillKey();
    CListPaneHost second;
    ASSERT_TRUE(second.Open());
    // Both panes have to be in the change list; the second one is never refreshed by the test
    // itself.
    m_changes.Add(&second.Pane());
    second.Pane().ShowRegistryKey(kRoot, kKey);
    Pane().ShowRegistryKey(kRoot, kKey);
    EditRow(L"Text", IDC_REG_STRING_VALUE, [](HWND d) {
        SetDlgItemTextW(d, IDC_REG_STRING_VALUE, L"changed");
        Press(d, IDC_REG_OK);
    });
    EXPECT_EQ(L"changed", Cell(RowOf(L"Text", &second.Pane()), 2, &second.Pane()));
    // A new key appears in both.
    {
        Script script;
        WhenShown(script, IDC_REG_KEY_NAME, [](HWND d) {
            SetDlgItemTextW(d, IDC_REG_KEY_NAME, L"Created");
            Press(d, IDC_REG_OK);
        });
        Pane().NewRegKey();
    }
    EXPECT_GE(RowOf(L"Created"), 0);
    EXPECT_GE(RowOf(L"Created", &second.Pane()), 0);
    // Zero means that the key exists and has no subkeys; a key that does not exist gives -1.
    EXPECT_EQ(0, CountRegSubKeys((std::wstring(kKey) + L"\\Created").c_str(), kRoot));
    // The second pane ends with this test body, while m_changes lives on into TearDown, so the
    // pane must be taken out here.
    m_changes.Remove(&second.Pane());
}

// The toolbar's New Folder in a registry list makes a new key there, as New Key does.
TEST_F(ListPanelRegistry, NewFolderMakesAKey)
{
    Pane().ShowRegistryKey(kRoot, kKey);
    bool asked = false;
    {
        Script script;
        WhenShown(script, IDC_REG_KEY_NAME, [&](HWND d) {
            asked = true;
            SetDlgItemTextW(d, IDC_REG_KEY_NAME, L"Made by New Folder");
            Press(d, IDC_REG_OK);
        });
        // Called while a registry key is shown, so the editor that must appear is the one asking
        // for a key name.
        Pane().NewFolder();
    }
    EXPECT_TRUE(asked) << "the new key's name is asked for";
    EXPECT_GE(RowOf(L"Made by New Folder"), 0);
    EXPECT_EQ(0, CountRegSubKeys((std::wstring(kKey) + L"\\Made by New Folder").c_str(), kRoot));
}

TEST_F(ListPanelRegistry, NewValuesAreNamedCheckedAndWritten)
{
    Pane().ShowRegistryKey(kRoot, kKey);
    std::wstring proposed;
    {
        Script script;
        WhenShown(script, IDC_REG_DWORD_VALUE, [&](HWND d) {
            wchar_t name[64] = {};
            GetDlgItemTextW(d, IDC_REG_DWORD_NAME, name, 64);
            proposed = name;
            // Sent, so the editor has switched to hexadecimal before the first character arrives.
            SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_REG_BASE_HEX, BN_CLICKED), 0);
            SetDlgItemTextW(d, IDC_REG_DWORD_VALUE, L"");
            // Typed as single characters so that the field can turn each one down. The G is no
            // hexadecimal digit and is dropped, which leaves 124: 0x124 = 256 + 32 + 4 = 292, the
            // decimal number the list shows.
            for (const wchar_t* c = L"12G4"; *c; ++c) SendMessageW(GetDlgItem(d, IDC_REG_DWORD_VALUE), WM_CHAR, *c, 1);
            Press(d, IDC_REG_OK);
        });
        Pane().NewRegValue(ID_REG_NEW_DWORD);
    }
    EXPECT_EQ(L"New Value 1", proposed);
    DWORD value = 0;
    EXPECT_TRUE(ReadRegDword(value, kKey, L"New Value 1", kRoot));
    EXPECT_EQ(0x124u, value);
    EXPECT_EQ(L"292", Cell(RowOf(L"New Value 1"), 2));

    // The same name again: asked before it is replaced, whatever the type.
    Boxes().clear();
    {
        Script script;
        WhenShown(script, IDC_REG_STRING_VALUE, [](HWND d) {
            SetDlgItemTextW(d, IDC_REG_STRING_NAME, L"New Value 1");
            SetDlgItemTextW(d, IDC_REG_STRING_VALUE, L"text now");
            Press(d, IDC_REG_OK);
        });
        Pane().NewRegValue(ID_REG_NEW_STRING);
    }
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ(L"Value already exists", Boxes()[0].subtitle);
    // The DWORD of that name is now a string: after the Yes, the replacement changes the type
    // along with the data.
    EXPECT_EQ((DWORD)REG_SZ, TypeOf(L"New Value 1"));

    // An empty name is refused and the editor comes back; cancelling it writes nothing.
    Boxes().clear();
    {
        Script script;
        WhenShown(script, IDC_REG_MULTI_VALUE, [](HWND d) {
            // Two spaces count as an empty name.
            SetDlgItemTextW(d, IDC_REG_MULTI_NAME, L"  ");
            SetDlgItemTextW(d, IDC_REG_MULTI_VALUE, L"a");
            Press(d, IDC_REG_OK);
        });
        // The editor again, with a newly proposed name.
        script.Add([] {
            HWND d = FindWindowWithControl(IDC_REG_MULTI_VALUE);
            wchar_t name[64] = {};
            // The first editor may still be standing when this step runs. Its name field holds the
            // two spaces, so the step waits until a field with some other, non-empty name is there
            // before it cancels.
            if (!d || !GetDlgItemTextW(d, IDC_REG_MULTI_NAME, name, 64) || wcscmp(name, L"  ") == 0) return false;
            Press(d, IDC_REG_CANCEL);
            return true;
        });
        Pane().NewRegValue(ID_REG_NEW_MULTI);
    }
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ(L"Empty value name", Boxes()[0].subtitle);
    // The refused name must not turn into the empty one, which would write the key's default
    // value.
    EXPECT_EQ((DWORD)REG_NONE, TypeOf(L""));
}

TEST_F(ListPanelRegistry, HoldMenusOfValuesAndKeys)
{
    FillKey();
    Pane().ShowRegistryKey(kRoot, kKey);
    // Holds a row and records the menu in g_menuItems; with a pick, that entry is chosen too. The
    // pause before the hold keeps it apart from the previous touch, and the pumping afterwards
    // lets the picked command run.
    auto hold = [&](int row, const std::wstring& pick = std::wstring()) {
        // Without this the check on ".." would still see the items of the previous menu.
        g_menuItems.clear();
        PumpMessagesFor(GetDoubleClickTime() + 100);
        RECT r = {};
        Pane().GetItemRect(row, &r, LVIR_LABEL);
        MenuWatcher watcher(pick);
        Hold(Pane().m_hWnd, r.left + 8, (r.top + r.bottom) / 2);
        PumpMessagesFor(300);
    };
    hold(RowOf(L"Count"));
    EXPECT_EQ((std::vector<std::wstring>{L"Modify", L"-", L"Delete", L"-", L"Refresh"}), g_menuItems);
    hold(RowOf(L"B"));
    EXPECT_EQ((std::vector<std::wstring>{L"New", L"-", L"Copy Key Name", L"Delete", L"-", L"Refresh"}), g_menuItems);
    hold(RowOf(L".."));
    EXPECT_TRUE(g_menuItems.empty()) << "no menu on \"..\"";
    // Delete picked from a value's menu: asked, then gone.
    hold(RowOf(L"Text"), L"Delete");
    // The holds before this one only looked at their menus, so the delete question is the first
    // box of the test.
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ(L"Confirm registry value delete", Boxes()[0].subtitle);
    EXPECT_EQ((DWORD)REG_NONE, TypeOf(L"Text"));
    EXPECT_EQ(-1, RowOf(L"Text"));
}

// By keys alone: the menu key on the focused value gives its menu, and Modify picked there opens its editor.
TEST_F(ListPanelRegistry, TheMenuKeyOnAValueOpensItsMenuAndItsEditor)
{
    FillKey();
    Pane().ShowRegistryKey(kRoot, kKey);
    const int row = RowOf(L"Count");
    ASSERT_GE(row, 0);
    Pane().SetFocus();
    // Focus and selection are cleared on all rows and then set on one, so the menu key can only
    // refer to that value.
    Pane().SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    Pane().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    std::wstring edited;
    // Stands outside the watcher's block because the editor opens from the menu, and because Done
    // is asked after both have closed.
    Script script;
    WhenShown(script, IDC_REG_DWORD_VALUE, [&](HWND d) {
        edited = WindowText(GetDlgItem(d, IDC_REG_DWORD_NAME));
        Press(d, IDC_REG_CANCEL);
    });
    g_menuItems.clear();
    {
        MenuWatcher watcher(L"Modify");
        // The menu key as the list receives it, whatever window has the display's focus.
        Pane().SendMessage(WM_KEYUP, VK_APPS, 0);
    }
    EXPECT_EQ((std::vector<std::wstring>{L"Modify", L"-", L"Delete", L"-", L"Refresh"}), g_menuItems);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(L"Count", edited) << "the focused value's editor";
}

TEST_F(ListPanelRegistry, DeletingAKeyAsksAndTakesItsSubkeys)
{
    FillKey();
    Pane().ShowRegistryKey(kRoot, kKey);
    RecordBoxes(IDNO);
    Pane().DeleteRegKeyRow(RowOf(L"B"));
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ(L"Warning!", Boxes()[0].title);
    EXPECT_EQ(L"Are you sure you want to delete the registry key \"B\" and all of its subkeys?", Boxes()[0].text);
    // One subkey, Deeper, is still counted below B, so nothing was removed before the answer.
    EXPECT_EQ(1, CountRegSubKeys((std::wstring(kKey) + L"\\B").c_str(), kRoot)) << "No keeps it";
    RecordBoxes(IDYES);
    Pane().DeleteRegKeyRow(RowOf(L"B"));
    // -1 now, as the key itself is gone; Deeper is checked separately because it must not survive
    // its parent.
    EXPECT_EQ(-1, CountRegSubKeys((std::wstring(kKey) + L"\\B").c_str(), kRoot));
    EXPECT_EQ(-1, CountRegSubKeys((std::wstring(kKey) + L"\\B\\Deeper").c_str(), kRoot));
    EXPECT_EQ(-1, RowOf(L"B"));
    // Values too, the unnamed one by its own call.
    Pane().DeleteRegValueRow(RowOf(L"<NO NAME>"));
    EXPECT_EQ((DWORD)REG_NONE, TypeOf(L""));
    EXPECT_EQ(-1, RowOf(L"<NO NAME>"));
    // A neighbouring value is still listed: deleting the unnamed value took neither the key nor
    // its other values.
    EXPECT_GE(RowOf(L"Text"), 0);
}

TEST_F(ListPanelRegistry, BadDataIsShownOrRefusedClearly)
{
    // A string without its terminator, a long string, and a DWORD of the wrong size.
    const wchar_t unterminated[] = {L'a', L'b', L'c'};
    // Six bytes and no terminator, so the length can only come from the stored size.
    SetValue(L"NoEnd", REG_SZ, unterminated, sizeof unterminated);
    SetText(L"Long", REG_SZ, std::wstring(100000, L'x'));
    const BYTE shortDword[] = {1, 2};
    SetValue(L"Short", REG_DWORD, shortDword, sizeof shortDword);
    Pane().ShowRegistryKey(kRoot, kKey);
    EXPECT_EQ(L"abc", Cell(RowOf(L"NoEnd"), 2));
    EXPECT_EQ(L"", Cell(RowOf(L"Short"), 2));
    // Only checks that something is shown; how much of the 100000 characters the cell holds is
    // left open. The editor is what must have the whole text.
    EXPECT_FALSE(Cell(RowOf(L"Long"), 2).empty());
    Pane().EditValueRow(RowOf(L"Short"));
    // The box names the value and no editor opens. With no script at work, an open editor would
    // block the test.
    ASSERT_EQ(1u, Boxes().size()) << "a DWORD of two bytes is not edited as four";
    EXPECT_NE(std::wstring::npos, Boxes()[0].text.find(L"Short"));
    // The long string opens whole and comes back whole.
    std::wstring length;
    EditRow(L"Long", IDC_REG_STRING_VALUE, [&](HWND d) {
        length = std::to_wstring(GetWindowTextLengthW(GetDlgItem(d, IDC_REG_STRING_VALUE)));
        Press(d, IDC_REG_OK);
    });
    EXPECT_EQ(L"100000", length);
    std::vector<BYTE> data;
    TypeOf(L"Long", &data);
    // 100000 characters and the terminator, 200002 bytes: nothing was cut on the way through the
    // editor.
    EXPECT_EQ(100001u * sizeof(wchar_t), data.size());
    // A value deleted behind the list's back: said, and the list reads the key again.
    Boxes().clear();
    // Deleted past the pane, so the row still stands and can be opened in the next line.
    ASSERT_TRUE(DeleteRegValue(kKey, L"NoEnd", kRoot));
    Pane().EditValueRow(RowOf(L"NoEnd"));
    EXPECT_EQ(1u, Boxes().size());
    EXPECT_EQ(-1, RowOf(L"NoEnd"));
    // The key itself deleted while shown: the nearest key left, not an empty listing of a key that is gone.
    CeRegDeleteKey(kRoot, kKey);
    Pane().Refresh();
    EXPECT_EQ(L"\\Software", std::wstring(Pane().GetRegistryPath()));
    // The offset of 10 skips "\Software\" and leaves the bare key name, as a row of the parent's
    // listing would show it.
    EXPECT_EQ(-1, RowOf(kKey + 10)) << "the deleted key is not listed";
}

TEST_F(ListPanelRegistry, KeysDeletedByAnotherProgramGiveWayToTheNearestKeyLeft)
{
    // The steps below build on each other and have to run in this order. The two taps first give a
    // history of the test key, B and Deeper.
    FillKey();
    const std::wstring key = kKey, b = key + L"\\B", deeper = b + L"\\Deeper";
    Pane().ShowRegistryKey(kRoot, kKey);
    TapRow(RowOf(L"B"));
    TapRow(RowOf(L"Deeper"));
    ASSERT_EQ(deeper, std::wstring(Pane().GetRegistryPath()));
    struct Step {
        const char* what;
        std::function<void()> act;
        std::wstring shown;
    };
    // Each step heads for a key that is gone and must land on the nearest ancestor that exists.
    // From Deeper the refresh climbs past B to the test key; back and forward find B and Deeper
    // missing and end there too; a\x\y gives a; and once the whole key is deleted, going up from a
    // gives \Software.
    const Step steps[] = {
        {"refresh after B went", [&] { CeRegDeleteKey(kRoot, b.c_str()); Pane().Refresh(); }, key},
        {"back to B", [&] { Pane().GoBack(); }, key},
        {"forward to Deeper", [&] { Pane().GoForward(); }, key},
        {"a key shown by the tree, gone", [&] { Pane().ShowRegistryKey(kRoot, (key + L"\\a\\x\\y").c_str()); }, key + L"\\a"},
        {"up after the whole key went", [&] { CeRegDeleteKey(kRoot, kKey); Pane().GoUp(); }, L"\\Software"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(step.shown, std::wstring(Pane().GetRegistryPath()));
        // Checked after every step, so that rows of a deleted key cannot linger in the new
        // listing.
        EXPECT_EQ(-1, RowOf(L"B"));
        EXPECT_EQ(-1, RowOf(L"Deeper"));
    }
}

// Another program renames the shown key while a value's editor or New Key is open (the registry renames by
// copying and deleting): OK says the key is gone and writes nothing; the old key is not made again with that
// one value or key.
TEST_F(ListPanelRegistry, AnEditorsOkAfterItsKeyWasRenamedSaysSoAndMakesNoKey)
{
    // Both keys lie below the test key, so TearDown removes them, and the test key itself is the
    // nearest one left when Held disappears.
    const std::wstring key = std::wstring(kKey) + L"\\Held", renamed = std::wstring(kKey) + L"\\Renamed";
    const struct Case {
        const char* what;
        int field;     // the editor's value field
        const wchar_t* typed;
        std::function<void()> open;
    } cases[] = {
        {"a DWORD modified", IDC_REG_DWORD_VALUE, L"7", [&] { Pane().EditValueRow(RowOf(L"Count")); }},
        {"a string modified", IDC_REG_STRING_VALUE, L"changed", [&] { Pane().EditValueRow(RowOf(L"Text")); }},
        {"a multi-string modified", IDC_REG_MULTI_VALUE, L"x\r\ny", [&] { Pane().EditValueRow(RowOf(L"Multi")); }},
        {"a new value", IDC_REG_STRING_VALUE, L"new", [&] { Pane().NewRegValue(ID_REG_NEW_STRING); }},
        {"a new key", IDC_REG_KEY_NAME, L"Sub", [&] { Pane().NewRegKey(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts anew: the copy made by the previous case is removed, and the writes
        // below make the key Held again, which that case had deleted.
        CeRegDeleteKey(kRoot, renamed.c_str());
        const DWORD count = 255;
        SetValue(L"Count", REG_DWORD, &count, sizeof count, key.c_str());
        // The size of the literal includes its terminator: 6 characters, 12 bytes.
        SetValue(L"Text", REG_SZ, L"hello", sizeof L"hello", key.c_str());
        SetValue(L"Multi", REG_MULTI_SZ, L"a\0b\0", sizeof L"a\0b\0", key.c_str());
        Pane().ShowRegistryKey(kRoot, key.c_str());
        Boxes().clear();
        {
            Script script;
            // The rename takes place inside the step, after the editor has read the value and
            // before OK is pressed. That is the moment the test is about; any earlier and the
            // editor would not open on the key.
            WhenShown(script, c.field, [&](HWND d) {
                // The other program: the key copied under its new name, the old one deleted.
                for (const wchar_t* name : {L"Count", L"Text", L"Multi"}) {
                    DWORD type = 0;
                    std::vector<BYTE> data;
                    if (ReadRegValue(key.c_str(), name, kRoot, type, data))
                        SetValue(name, type, data.data(), (DWORD)data.size(), renamed.c_str());
                }
                // Must come after the copy loop, which reads its values from this key.
                CeRegDeleteKey(kRoot, key.c_str());
                SetDlgItemTextW(d, c.field, c.typed);
                Press(d, IDC_REG_OK);
            });
            c.open();
        }
        // -1 means no such key. A write that creates missing keys would bring it back holding just
        // the one value.
        EXPECT_EQ(-1, CountRegSubKeys(key.c_str(), kRoot)) << "the old key is not made again";
        DWORD stored = 0;
        EXPECT_TRUE(ReadRegDword(stored, renamed.c_str(), L"Count", kRoot));
        // Still 255, not the 7 typed in the first case: the edit did not follow the key to its new
        // name.
        EXPECT_EQ(255u, stored) << "the renamed key keeps its values";
        ASSERT_EQ(1u, Boxes().size()) << "a message says why nothing was written";
        EXPECT_NE(std::wstring::npos, Boxes()[0].text.find(L"no longer exists"))
            << testing::PrintToString(Boxes()[0].text);
        EXPECT_EQ(std::wstring(kKey), std::wstring(Pane().GetRegistryPath())) << "the list shows the nearest key left";
    }
}

// Numbers of other sizes than four bytes show no number, and Modify says why it does not edit them and leaves
// their bytes alone.
TEST_F(ListPanelRegistry, NumbersOfOtherSizesShowNoNumberAndAreNotEdited)
{
    // Covers sizes below, above and equal to four bytes for both byte orders. D8 starts with four
    // bytes that would read as 1, so showing only the first half of a longer number would be
    // noticed.
    const struct Case {
        const wchar_t* name;
        DWORD type;
        std::vector<BYTE> data;
        const wchar_t* cell;
        const wchar_t* box;  // the message of Modify; none for types the pane does not edit
    } cases[] = {
        {L"D0", REG_DWORD, {}, L"", L"The value \"D0\" is a DWORD of 0 bytes, not 4, so it is not edited."},
        {L"D3", REG_DWORD, {1, 2, 3}, L"", L"The value \"D3\" is a DWORD of 3 bytes, not 4, so it is not edited."},
        {L"D5", REG_DWORD, {1, 2, 3, 4, 5}, L"", L"The value \"D5\" is a DWORD of 5 bytes, not 4, so it is not edited."},
        {L"D8", REG_DWORD, {1, 0, 0, 0, 1, 0, 0, 0}, L"",
         L"The value \"D8\" is a DWORD of 8 bytes, not 4, so it is not edited."},
        {L"D4", REG_DWORD, {1, 0, 0, 0}, L"1", nullptr},
        {L"BE5", REG_DWORD_BIG_ENDIAN, {0, 0, 1, 0, 9}, L"", nullptr},
        {L"BE4", REG_DWORD_BIG_ENDIAN, {0, 0, 1, 0}, L"0x00000100 (256)", nullptr},
    };
    for (const Case& c : cases) SetValue(c.name, c.type, c.data.data(), (DWORD)c.data.size());
    Pane().ShowRegistryKey(kRoot, kKey);
    for (const Case& c : cases) {
        const std::string what = testing::PrintToString(std::wstring(c.name));
        EXPECT_EQ(c.cell, Cell(RowOf(c.name), 2)) << what;
        // D4 is an ordinary number and the big-endian values have no message, so only their cells
        // are checked.
        if (!c.box) continue;
        Boxes().clear();
        bool opened = false;
        // Waits for the OK button and not for a value field, so an editor of another type that
        // opened by mistake is caught as well.
        EditRow(c.name, IDC_REG_OK, [&](HWND d) {
            opened = true;
            Press(d, IDC_REG_OK);
        });
        EXPECT_FALSE(opened) << what;
        ASSERT_EQ(1u, Boxes().size()) << what;
        EXPECT_EQ(c.box, Boxes()[0].text) << what;
        std::vector<BYTE> data;
        EXPECT_EQ(c.type, TypeOf(c.name, &data)) << what;
        // The refusal must not pad or cut the data: D3 still has its three bytes.
        EXPECT_EQ(c.data, data) << what;
    }
}

TEST_F(ListPanelRegistry, TenThousandValuesAndKeys)
{
    const std::wstring many = std::wstring(kKey) + L"\\Many";
    HKEY key = nullptr;
    DWORD disposition = 0;
    // The key is opened once and filled through this one handle, which spares opening it again for
    // each of the 10000 values.
    ASSERT_EQ(ERROR_SUCCESS, CeRegCreateKeyEx(kRoot, many.c_str(), KEY_ALL_ACCESS, &key, &disposition));
    for (DWORD i = 0; i < 10000; ++i) {
        wchar_t name[32];
        // Padded to five digits so that sorting by text gives the same order as sorting by number.
        swprintf(name, 32, L"v%05u", i);
        RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), sizeof i);
        // Every tenth number also becomes a subkey of the same name, 1000 in all, the last being
        // v09990.
        if (i % 10 == 0) {
            HKEY sub = nullptr;
            if (RegCreateKeyExW(key, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr) == ERROR_SUCCESS)
                RegCloseKey(sub);
        }
    }
    RegCloseKey(key);
    const DWORD start = GetTickCount();
    Pane().ShowRegistryKey(kRoot, many.c_str());
    // Unsigned subtraction, so the result is right even if the tick counter wraps around in
    // between.
    const DWORD took = GetTickCount() - start;
    // The ".." row, the values and the keys: 11001 rows.
    EXPECT_EQ(1 + 10000 + 1000, Pane().GetItemCount());
    EXPECT_EQ(L"v09990", Cell(1, 0)) << "keys first, Z to A";
    // 9999 is not a multiple of ten, so no key shares this name and RowOf finds the value.
    EXPECT_EQ(L"9999", Cell(RowOf(L"v09999"), 2));
    // A generous limit of 20 seconds, meant to catch a listing whose time grows out of proportion
    // to the number of rows, not to measure speed.
    EXPECT_LT(took, 20000u);
}

TEST_F(ListPanelRegistry, Screenshots)
{
    FillKey();
    Pane().ShowRegistryKey(kRoot, kKey);
    // Gives the window time to paint before the picture is taken.
    PumpMessagesFor(200);
    const std::wstring screen =
        std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" + std::to_wstring(GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(CaptureWindowToPng(nullptr, ScreenshotPath(L"listpane-registry-" + screen)));
}

} // namespace
