// The common controls initialized at their first need. This program delay-loads the library and never
// initializes it at start, as a program whose InitCommonControlsAtStart answers FALSE.
#include "platform/classlib/CDialog.h"
#include "platform/classlib/CDialogTemplate.h"
#include "platform/classlib/CommonControls.h"
#include "platform/classlib/tests/CommonControlsTest.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One test reads class names straight from template bytes, and the other makes dialogs and watches
// when the library gets loaded. The class with this name is registered inside the second test
// alone, since the first needs no windows.
const wchar_t kOwnClass[] = L"LazyOwnClass";

// GetModuleHandleW looks for a loaded module without loading it, so asking does not change the
// answer.
bool CommonControlsLoaded()
{
    return GetModuleHandleW(L"comctl32.dll") != nullptr;
}

// In capitals: the resource compiler writes class names so, and classes are found without regard to case.
std::vector<std::wstring> NamesOf(const CDialogTemplate& dialogTemplate)
{
    std::vector<std::wstring> names;
    for (const CString& name : dialogTemplate.GetItemClassNames()) {
        std::wstring upper = name.GetString();
        CharUpperBuffW(upper.data(), DWORD(upper.size()));
        names.push_back(upper);
    }
    return names;
}

std::vector<BYTE> TemplateBytes(UINT id)
{
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5));
    const BYTE* data = found ? static_cast<const BYTE*>(LockResource(LoadResource(module, found))) : nullptr;
    // A resource that is not found gives an empty vector, which fails the caller's size check
    // instead of being read.
    return data ? std::vector<BYTE>(data, data + SizeofResource(module, found)) : std::vector<BYTE>();
}

TEST(CommonControls, ItemClassNamesAreTheClassesNamedByString)
{
    const struct {
        const char* what;
        UINT id;
        // Bytes left off the end of the template when it is handed over; 0 passes it whole.
        size_t cutFromEnd;
        std::vector<std::wstring> names;
    } cases[] = {
        {"extended form: a button and an edit by ordinal, the program's class by name", IDD_LAZY_SYSTEM, 0, {L"LAZYOWNCLASS"}},
        {"extended form: a static text by ordinal, then a list view", IDD_LAZY_LIST, 0, {L"SYSLISTVIEW32"}},
        {"plain form: names on both sides of an ordinal", IDD_LAZY_PLAIN, 0, {L"LAZYOWNCLASS", L"SYSTABCONTROL32"}},
        {"plain form cut inside its last item's class: the items before it", IDD_LAZY_PLAIN, 12, {L"LAZYOWNCLASS"}},
    };
    for (const auto& c : cases) {
        std::vector<BYTE> bytes = TemplateBytes(c.id);
        // Sizes are unsigned, so cutting more than there is would wrap round to a huge length
        // below.
        ASSERT_GT(bytes.size(), c.cutFromEnd + 40) << c.what;
        // The last item ends with its class name, its title "" (2 bytes) and its extra size (2).
        CDialogTemplate dialogTemplate;
        // Of the 12 bytes cut in the last case, 4 are the title and the extra size. The other 8
        // take the terminator and the last three characters of SYSTABCONTROL32, so that name has
        // no end and is not reported, while the template is still accepted.
        ASSERT_TRUE(dialogTemplate.SetTemplate(bytes.data(), bytes.size() - c.cutFromEnd)) << c.what;
        EXPECT_EQ(NamesOf(dialogTemplate), c.names) << c.what;
    }
}

TEST(CommonControls, ADialogInitializesThemOnlyWhenItsTemplateNamesAClassNotRegistered)
{
    // The rest of the test means something only from this state: a library already loaded would
    // hide which dialog caused the loading.
    ASSERT_FALSE(CommonControlsLoaded()) << "this test program must not load the common controls at start";
    WNDCLASSW own = {};
    own.lpfnWndProc = DefWindowProcW;
    own.hInstance = GetModuleHandleW(nullptr);
    own.lpszClassName = kOwnClass;
    // The class must exist before the first dialog is made. Otherwise the template would name an
    // unregistered class, the very condition that brings the common controls in.
    ASSERT_TRUE(RegisterClassW(&own));

    CDialog system(IDD_LAZY_SYSTEM);
    ASSERT_TRUE(system.Create(IDD_LAZY_SYSTEM));
    EXPECT_TRUE(GetDlgItem(system.m_hWnd, IDC_LAZY_OWN));
    EXPECT_FALSE(CommonControlsLoaded()) << "system and program classes need no common controls";
    system.DestroyWindow();

    CDialog list(IDD_LAZY_LIST);
    // Windows does not make a dialog when a control's class is unknown, so success here means the
    // list view class was registered before the controls were made.
    ASSERT_TRUE(list.Create(IDD_LAZY_LIST)) << "a template with a list view is made";
    EXPECT_TRUE(CommonControlsLoaded());
    HWND view = GetDlgItem(list.m_hWnd, IDC_LAZY_LIST);
    ASSERT_TRUE(view);
    LVCOLUMNW column = {};
    column.mask = LVCF_WIDTH;
    column.cx = 50;
    // Real messages show that a working list view stands behind the handle: the first column and
    // the first item both get index 0, and the count becomes 1.
    EXPECT_EQ(SendMessageW(view, LVM_INSERTCOLUMNW, 0, LPARAM(&column)), 0);
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<wchar_t*>(L"one");
    EXPECT_EQ(SendMessageW(view, LVM_INSERTITEMW, 0, LPARAM(&item)), 0);
    EXPECT_EQ(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0), 1);
    list.DestroyWindow();
    // A class cannot be unregistered while it has windows, so this comes after the dialogs are
    // destroyed.
    UnregisterClassW(kOwnClass, GetModuleHandleW(nullptr));
}

} // namespace
