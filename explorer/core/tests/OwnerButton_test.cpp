// The owner-drawn button: which button types make a check box, default-button handling, taps in check-box
// mode, icon placement, alignment limits and the standard button kinds on a live button.
#include "explorer/core/OwnerButton.h"

#include "explorer/core/Settings.h"
#include "explorer/core/StandardButton.h"
#include "platform/classlib/CDialog.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A parent for live buttons, built from an empty template in memory so that no dialog resource is
// needed. This is why the tests can call Create with 0.
class Host : public CDialog {
public:
    Host() { m_bFullScreen = FALSE; }
    // For a child window the menu argument carries the control id, which is what Attach is later
    // given to find the button. The type is joined to the style as it is, so callers pass a single
    // BS_ type.
    HWND AddButton(UINT id, DWORD type, const wchar_t* text = L"Go")
    {
        return CreateWindowExW(0, L"BUTTON", text, WS_CHILD | WS_VISIBLE | type, 5, 5, 80, 24, m_hWnd,
                               (HMENU)(UINT_PTR)id, nullptr, nullptr);
    }

protected:
    BOOL LoadTemplate(CDialogTemplate& t) override
    {
        t = CDialogTemplate::Empty(WS_POPUP | WS_VISIBLE, 0, 128, 100, L"");
        return TRUE;
    }
};

// Written as "x,y [left,top,right,bottom]", so one string comparison covers the whole layout and a
// failure prints all six numbers.
std::string Str(const OwnerButtonLayout& l)
{
    return std::to_string(l.icon.x) + "," + std::to_string(l.icon.y) + " [" + std::to_string(l.caption.left) + "," +
           std::to_string(l.caption.top) + "," + std::to_string(l.caption.right) + "," +
           std::to_string(l.caption.bottom) + "]";
}

} // namespace

// Button types are numbers in the low bits, not flags. BS_CHECKBOX is 2 and BS_AUTOCHECKBOX is 3,
// while BS_RADIOBUTTON is 4 and BS_GROUPBOX is 7, so a test of the bit with value 4 would accept
// the last two and miss the first two. The last row adds other style bits, which have to be masked
// off before the type is compared.
TEST(OwnerButton, TheCheckBoxModeComesFromTheTypeValueNotOneBit)
{
    struct Case {
        const char* what;
        DWORD style;
        BOOL checkBox;
    } cases[] = {
        {"push button", BS_PUSHBUTTON, FALSE},         {"default push button", BS_DEFPUSHBUTTON, FALSE},
        {"check box", BS_CHECKBOX, TRUE},              {"auto check box", BS_AUTOCHECKBOX, TRUE},
        {"three-state", BS_3STATE, TRUE},              {"auto three-state", BS_AUTO3STATE, TRUE},
        {"radio button (bit 2 set)", BS_RADIOBUTTON, FALSE}, {"group box (bit 2 set)", BS_GROUPBOX, FALSE},
        {"auto radio button", BS_AUTORADIOBUTTON, FALSE}, {"check box with other style bits", BS_AUTOCHECKBOX | BS_LEFTTEXT | WS_TABSTOP, TRUE},
    };
    for (const Case& c : cases) EXPECT_EQ(c.checkBox, COwnerButton::IsCheckBoxType(c.style)) << c.what;
}

// The margin is 3 pixels times the scale. Icon on the left: x = 3, y = (30 - 16) / 2 = 7, and the
// caption starts at 3 + 16 = 19; at scale 2 with a 32 pixel icon these become 6, -1 and 38, so an
// icon taller than the button sticks out at the top. On the right: x = 100 - 3 - 16 = 81, where
// the caption ends. Above: the caption starts at the icon's height, 16, without the margin.
// Without a caption the icon is centred, x = (100 - 16) / 2 = 42, whatever the alignment.
TEST(OwnerButton, IconAndCaptionPlacement)
{
    const RECT item = {0, 0, 100, 30};
    struct Case {
        const char* what;
        int iconSize, alignment, scale;
        BOOL caption;
        const char* expected;
    } cases[] = {
        {"left with caption", 16, eAlignIconLeft, 1, TRUE, "3,7 [19,0,100,30]"},
        {"left with caption, 192 dpi", 32, eAlignIconLeft, 2, TRUE, "6,-1 [38,0,100,30]"},
        {"left without caption", 16, eAlignIconLeft, 1, FALSE, "42,7 [0,0,100,30]"},
        {"above with caption", 16, eAlignIconAbove, 1, TRUE, "42,3 [0,16,100,30]"},
        {"above with caption, 192 dpi", 16, eAlignIconAbove, 2, TRUE, "42,6 [0,16,100,30]"},
        {"above without caption", 16, eAlignIconAbove, 1, FALSE, "42,7 [0,0,100,30]"},
        {"right with caption", 16, eAlignIconRight, 1, TRUE, "81,7 [3,0,81,30]"},
        {"right without caption", 16, eAlignIconRight, 1, FALSE, "42,7 [0,0,100,30]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Str(COwnerButton::Layout(item, c.iconSize, c.iconSize, c.caption, c.alignment, c.scale)))
            << c.what;
}

TEST(OwnerButton, LiveButtonsTakeOverTheirTypeAndToggleInCheckBoxMode)
{
    Host host;
    ASSERT_TRUE(host.Create(0));
    HWND check = host.AddButton(10, BS_AUTOCHECKBOX);
    HWND radio = host.AddButton(11, BS_RADIOBUTTON);
    HWND def = host.AddButton(12, BS_DEFPUSHBUTTON);
    // Declared after the host, so they are destroyed before it.
    COwnerButton checkButton, radioButton, defButton;
    ASSERT_TRUE(checkButton.Attach(10, &host));
    ASSERT_TRUE(radioButton.Attach(11, &host));
    ASSERT_TRUE(defButton.Attach(12, &host));
    // Attaching replaces the type with BS_OWNERDRAW, so the window style no longer tells a check
    // box or a default button from others. The object has to take that from the old type and
    // remember it, which the checks below rely on.
    for (HWND b : {check, radio, def}) EXPECT_EQ((LONG)BS_OWNERDRAW, GetWindowLongW(b, GWL_STYLE) & 0x1F);

    EXPECT_TRUE(checkButton.IsCheckBox());
    EXPECT_FALSE(radioButton.IsCheckBox()) << "a radio button has bit 2 of its type set, but is no check box";
    // BM_CLICK acts as a press and a release, and as it is sent and not posted, the new state can
    // be read on the next line.
    SendMessageW(check, BM_CLICK, 0, 0);
    EXPECT_TRUE(checkButton.GetCheck()) << "a tap keeps it pushed";
    SendMessageW(check, BM_CLICK, 0, 0);
    EXPECT_FALSE(checkButton.GetCheck()) << "the next releases it";

    EXPECT_TRUE(defButton.IsDefault());
    // A dialog finds its default button by asking for this code. The owner-drawn style cannot
    // answer, so the reply has to come from the remembered state.
    EXPECT_EQ((LRESULT)DLGC_DEFPUSHBUTTON, SendMessageW(def, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    // Dialogs send BM_SETSTYLE to move the default mark between buttons. Passed through unchanged,
    // it would overwrite BS_OWNERDRAW and the button would stop drawing itself; only the default
    // state may follow it.
    SendMessageW(def, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_FALSE(defButton.IsDefault());
    EXPECT_EQ((LONG)BS_OWNERDRAW, GetWindowLongW(def, GWL_STYLE) & 0x1F) << "still drawn by itself";
    EXPECT_EQ((LRESULT)DLGC_UNDEFPUSHBUTTON, SendMessageW(def, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON);
}

// The bottom row of a button as it draws itself into a bitmap.
static std::vector<COLORREF> EdgePixels(HWND button)
{
    RECT r;
    GetClientRect(button, &r);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right, r.bottom);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The button paints straight into the bitmap, so the result does not depend on whether its
    // window is covered on the screen.
    SendMessageW(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    std::vector<COLORREF> pixels;
    // Every fourth pixel is enough to tell an edge from a plain face; a client width of 80 gives
    // 20 samples, x = 0 to 76.
    for (int x = 0; x < r.right; x += 4) pixels.push_back(GetPixel(dc, x, r.bottom - 1));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return pixels;
}

TEST(OwnerButton, ApplyGlobalStyleGivesALiveButtonTheNewLook)
{
    GlobalSettings& g = GetGlobalSettings();
    // A copy, not a reference: g is the program's shared settings object, and the last line of the
    // test writes these values back for the tests that follow.
    const GlobalSettings kept = g;
    // Set before the button is attached, so that it starts out raised and there is an edge to
    // lose.
    g.m_bBtnIsFlat = 0;
    Host host;
    ASSERT_TRUE(host.Create(0));
    host.AddButton(30, BS_PUSHBUTTON, L"OK");
    COwnerButton button;
    ASSERT_TRUE(button.Attach(30, &host));
    ASSERT_FALSE(button.IsFlat());
    const std::vector<COLORREF> raised = EdgePixels(button.m_hWnd);

    g.m_bBtnIsFlat = 1;
    // A flat button may still have a border; with that switched off too, the bottom row differs
    // clearly from the raised one.
    g.m_bBtnDrawFlatBorder = 0;
    // The call takes no arguments: the shared settings are its input, so they have to be changed
    // before it.
    button.ApplyGlobalStyle();
    EXPECT_TRUE(button.IsFlat()) << "the flat switch reaches a button that already exists";
    EXPECT_NE(raised, EdgePixels(button.m_hWnd)) << "drawn without its raised edge";
    g.m_bBtnIsFlat = 0;
    button.ApplyGlobalStyle();
    EXPECT_FALSE(button.IsFlat());
    // Equal pixels, not just the flag, show that the raised look comes back in full.
    EXPECT_EQ(raised, EdgePixels(button.m_hWnd));
    g = kept;
}

// SetAlign gives 0 on success. A refused value leaves the earlier alignment in place, and the
// button needs no window for either call.
TEST(OwnerButton, AlignmentAboveTwoIsRefused)
{
    COwnerButton button;
    EXPECT_EQ(0, button.SetAlign(eAlignIconAbove, FALSE));
    EXPECT_EQ(kOwnerButtonBadAlign, button.SetAlign(3, FALSE));
    EXPECT_EQ(eAlignIconAbove, button.GetAlign());
}

// The steps build on each other: the text "Mine" must outlast the unknown kinds and the icon-only
// call, and only the last call replaces it.
TEST(OwnerButton, StandardKindsSetCaptionAndIconsOthersNothing)
{
    Host host;
    ASSERT_TRUE(host.Create(0));
    host.AddButton(20, BS_PUSHBUTTON, L"Mine");
    COwnerButton button;
    ASSERT_TRUE(button.Attach(20, &host));
    // Neither number is a standard kind, so no icon is set and, as checked after the loop, the
    // caption stays.
    for (int kind : {7, 16}) {
        InitStandardButton(&button, kind, FALSE, FALSE);
        EXPECT_EQ(nullptr, button.GetIcon(0)) << kind;
    }
    wchar_t text[32] = {};
    GetWindowTextW(button.m_hWnd, text, 32);
    EXPECT_EQ(std::wstring(L"Mine"), text);

    // TRUE as the third argument keeps the caption and sets only the icon; with FALSE, as in the
    // "No to all" call below, the caption is replaced.
    InitStandardButton(&button, eButtonCancel, TRUE, FALSE);
    GetWindowTextW(button.m_hWnd, text, 32);
    EXPECT_EQ(std::wstring(L"Mine"), text) << "the caption is kept";
    EXPECT_TRUE(button.GetIcon(0)) << "the Cancel icon is set";

    InitStandardButton(&button, eButtonNoToAll, FALSE, FALSE);
    GetWindowTextW(button.m_hWnd, text, 32);
    EXPECT_EQ(std::wstring(L"No to all"), text);
}
