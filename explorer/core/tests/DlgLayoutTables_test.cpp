// Dialog layout tables on a live dialog: frames per screen class, entries placed, hidden and shown again,
// standard buttons made once and raised in a shorter room, the high-resolution fallback, and the standard button
// kinds.
#include "explorer/core/DlgLayoutTables.h"

#include "explorer/core/FontCache.h"
#include "explorer/core/OwnerButton.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/StandardButton.h"
#include "explorer/resources/ExplorerIds.h"
#include "explorer/resources/PropertyPagesIds.h"
#include "platform/classlib/CDialog.h"
#include "platform/wince/ScreenMetrics.h"

#include <gtest/gtest.h>
#include <string>

namespace {

enum : UINT { kLabel = 101, kExtra = 102, kButton = 103 };

// A modeless dialog with a label, an extra line and a push button.
class TestDialog : public CDialog {
public:
    TestDialog() { m_bFullScreen = FALSE; }
    // The template has no controls, so they are created here as children once the dialog window
    // exists. The button object is attached last because it needs its control to be there.
    BOOL Make()
    {
        if (!Create(0)) return FALSE;
        for (UINT id : {kLabel, kExtra})
            CreateWindowExW(0, L"STATIC", L"text", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, m_hWnd, (HMENU)(UINT_PTR)id,
                            nullptr, nullptr);
        CreateWindowExW(0, L"BUTTON", L"Keep me", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 10, 10, m_hWnd,
                        (HMENU)(UINT_PTR)kButton, nullptr, nullptr);
        return button.Attach(kButton, this);
    }
    COwnerButton button;

protected:
    // Supplies the template from memory, which is why Create can be called with resource id 0.
    BOOL LoadTemplate(CDialogTemplate& t) override
    {
        t = CDialogTemplate::Empty(WS_POPUP | DS_SETFONT, 0, 128, 100, L"");
        return TRUE;
    }
};

// The layout code asks a plain function without arguments for the screen class, so the tests pass
// it through this global. A change has no effect on a dialog until Apply is called.
int g_class = 1;
int TestScreenClass()
{
    return g_class;
}

RECT Placed(HWND dialog, UINT id)
{
    RECT r;
    GetWindowRect(GetDlgItem(dialog, (int)id), &r);
    // A RECT is two points in a row, so mapping two points turns both corners from screen to
    // dialog client coordinates.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Converts the edges, not the width and height, so that rounding falls as it does for a rectangle
// placed at that position. Expected values follow the dialog's font this way instead of being
// fixed pixels.
RECT Units(HWND dialog, int x, int y, int cx, int cy)
{
    RECT r = {x, y, x + cx, y + cy};
    MapDialogRect(dialog, &r);
    return r;
}

// RECT has no comparison operator; as text, rectangles compare directly and a failure prints all
// four edges.
std::string Str(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

bool Shown(HWND dialog, UINT id)
{
    // Reads the control's own style bit. IsWindowVisible would also need the parent dialog to be
    // visible.
    return (GetWindowLongW(GetDlgItem(dialog, (int)id), GWL_STYLE) & WS_VISIBLE) != 0;
}

// GetIconInfo hands out copies of the bitmaps that the caller must delete. A monochrome icon has
// no colour bitmap, but the mask is present either way and is as wide as the icon. A missing icon
// gives 0.
int IconWidth(HICON icon)
{
    ICONINFO info = {};
    if (!GetIconInfo(icon, &info)) return 0;
    BITMAP mask = {};
    GetObjectW(info.hbmMask, sizeof(mask), &mask);
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    return mask.bmWidth;
}

std::wstring Text(HWND w)
{
    wchar_t t[64] = {};
    GetWindowTextW(w, t, 64);
    return t;
}

// Gives each test a live dialog already laid out by the portrait table, with a landscape table
// beside it. The usual pattern is to set g_class, call Apply and compare the places. Layout is
// declared after dialog, so it is destroyed while the dialog still exists.
class DlgLayoutTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dialog.Make());
        // The source has to be in place before Init, which lays the dialog out for the current
        // class at once.
        DlgLayoutTables::SetScreenClassSource(TestScreenClass);
        g_class = 1;
        // The table carries the button object as a plain integer, so the object must stay at this
        // address while the layout is in use.
        const DWORD_PTR button = reinterpret_cast<DWORD_PTR>(&dialog.button);
        // Init is given no length, so a row of zeros ends each table. The extra line has the hide
        // bit here and lacks it in the landscape table, which lets a rotation show it again.
        const DlgLayoutEntry portrait[] = {
            {kLabel, 3, 20, 100, 10, 0, 0, 7},
            {kExtra, 3, 40, 50, 10, 0, 0, eLayoutHide},
            {kButton, 60, 80, 50, 13, eButtonCancel, button, 136 | eLayoutKeepCaption},
            {0, 0, 0, 0, 0, 0, 0, 0},
        };
        const DlgLayoutEntry landscape[] = {
            {kLabel, 10, 5, 150, 10, 0, 0, 0},
            {kExtra, 10, 20, 60, 10, 0, 0, 0},
            {kButton, 100, 60, 50, 13, eButtonCancel, button, 0},
            {0, 0, 0, 0, 0, 0, 0, 0},
        };
        // The two high-resolution tables and the square one are left out, so the tests can see
        // what the layout falls back to.
        layout.Init(dialog.m_hWnd, eLayoutExplorerDialog, 9999, 0, portrait, landscape, nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        // The class source and the high-resolution flag are not part of the fixture and would
        // otherwise carry over into later tests.
        DlgLayoutTables::SetScreenClassSource(nullptr);
        SetHiResFromScreenClass(1);
    }
    HWND Dlg() const { return dialog.m_hWnd; }
    std::string Frame() const
    {
        RECT r;
        GetWindowRect(dialog.m_hWnd, &r);
        return Str(r);
    }

    TestDialog dialog;
    DlgLayoutTables layout;
};

} // namespace

TEST_F(DlgLayoutTablesTest, InitLaysThePortraitTableOutAndMakesTheStandardButton)
{
    EXPECT_TRUE(layout.IsValid());
    EXPECT_EQ(1, layout.GetScreenClass());
    EXPECT_EQ("0,26,240,294", Frame());
    EXPECT_EQ(Str(Units(Dlg(), 3, 20, 100, 10)), Str(Placed(Dlg(), kLabel)));
    // The handles themselves are compared: the cache returns the same font for the same size.
    EXPECT_EQ(GetCachedFont(7), (HFONT)SendDlgItemMessageW(Dlg(), kLabel, WM_GETFONT, 0, 0));
    EXPECT_FALSE(Shown(Dlg(), kExtra)) << "hidden on this shape";
    EXPECT_EQ(L"Keep me", Text(dialog.button.m_hWnd)) << "the entry keeps the caption";
    EXPECT_TRUE(dialog.button.GetIcon(0)) << "but the Cancel icon is set";
    EXPECT_EQ(nullptr, layout.GetHeaderIcon()) << "a missing icon leaves the header without one";
}

TEST_F(DlgLayoutTablesTest, RotationsMoveTheDialogAndTheControlsButNeverTheCaptions)
{
    SetWindowTextW(dialog.button.m_hWnd, L"Set by the user");
    // The label is moved out of place on purpose; if Apply laid out again for an unchanged class,
    // it would jump back.
    SetWindowPos(GetDlgItem(Dlg(), kLabel), nullptr, 0, 0, 5, 5, SWP_NOZORDER);
    layout.Apply();
    EXPECT_EQ("0,0,5,5", Str(Placed(Dlg(), kLabel))) << "the same class again changes nothing";

    // Landscape: the frame becomes 320 by 188, and the caption set by hand must survive the move.
    g_class = 2;
    layout.Apply();
    EXPECT_EQ("0,26,320,214", Frame());
    EXPECT_EQ(Str(Units(Dlg(), 10, 20, 60, 10)), Str(Placed(Dlg(), kExtra)));
    EXPECT_TRUE(Shown(Dlg(), kExtra)) << "shown again where its entry lacks the hide bit";
    EXPECT_EQ(L"Set by the user", Text(dialog.button.m_hWnd));

    g_class = 1;
    layout.Apply();
    EXPECT_EQ(Str(Units(Dlg(), 3, 20, 100, 10)), Str(Placed(Dlg(), kLabel)));
    EXPECT_FALSE(Shown(Dlg(), kExtra));
}

TEST_F(DlgLayoutTablesTest, AShorterRoomRaisesTheStandardButtonsOnly)
{
    // The portrait frame is 268 pixels high; the input panel leaves 188 of it.
    const RECT label = Placed(Dlg(), kLabel), button = Placed(Dlg(), kButton);
    SetWindowPos(Dlg(), nullptr, 0, 26, 240, 188, SWP_NOZORDER | SWP_NOACTIVATE);
    // The screen class is still 1, so Apply has to react to the window's height alone.
    layout.Apply();
    EXPECT_EQ(Str(label), Str(Placed(Dlg(), kLabel))) << "other controls stay";
    RECT raised = button;
    // The frame lost 268 - 188 = 80 pixels, and the button rises by the same amount.
    OffsetRect(&raised, 0, -80);
    EXPECT_EQ(Str(raised), Str(Placed(Dlg(), kButton))) << "the button keeps its distance from the bottom edge";
    // The full height returns, and the lift must be undone from the original place, not added to
    // the raised one.
    SetWindowPos(Dlg(), nullptr, 0, 26, 240, 268, SWP_NOZORDER | SWP_NOACTIVATE);
    layout.Apply();
    EXPECT_EQ(Str(button), Str(Placed(Dlg(), kButton))) << "back in its place in the whole frame";
    // A room too short for both: the button rises no higher than the label's bottom, so the label stays free.
    SetWindowPos(Dlg(), nullptr, 0, 26, 240, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    // Keeping the distance from the bottom edge would lift the button by 268 - 100 = 168 pixels;
    // the label stops it earlier.
    layout.Apply();
    EXPECT_EQ(label.bottom, Placed(Dlg(), kButton).top);
}

TEST_F(DlgLayoutTablesTest, HighResolutionScreensFallBackToTheNormalTables)
{
    // The rows run in this order on one dialog and build on each other: class 5 must leave the
    // label where class 4 put it. The frames of classes 3 and 4 are the normal ones doubled, for
    // example 0,26,240,294 to 0,52,480,588.
    struct Case {
        int screenClass;
        const char* frame;
        // The members hold x, y, width and height here, not four edges; they go to Units in that
        // order.
        RECT label;  // dialog units
        int hiRes;
    } cases[] = {
        {3, "0,52,480,588", {3, 20, 100, 10}, 1},
        {4, "0,52,640,428", {10, 5, 150, 10}, 1},
        // No square table: moved, controls left where they were.
        {5, "0,26,240,214", {10, 5, 150, 10}, 0},
    };
    for (const Case& c : cases) {
        RECT before = Placed(Dlg(), kLabel);
        g_class = c.screenClass;
        layout.Apply();
        EXPECT_EQ(c.frame, Frame()) << c.screenClass;
        EXPECT_EQ(c.hiRes, IsHiResScreen()) << c.screenClass;
        EXPECT_EQ(c.hiRes, layout.IsHiRes()) << c.screenClass;
        if (c.screenClass == 5)
            EXPECT_EQ(Str(before), Str(Placed(Dlg(), kLabel)));
        else
            EXPECT_EQ(Str(Units(Dlg(), c.label.left, c.label.top, c.label.right, c.label.bottom)),
                      Str(Placed(Dlg(), kLabel)))
                << c.screenClass;
    }
    // This is the frame class 5 left behind, which class 6 must not touch.
    std::string frame = Frame();
    g_class = 6;
    layout.Apply();
    EXPECT_EQ(frame, Frame()) << "480x480 dialogs without a square table are not moved";
    EXPECT_FALSE(layout.IsHiRes());
}

// The square 480 screen at 96 dpi draws a dialog by its square table twice as large, as the 192-dpi screens
// draw the portrait and landscape ones: places, fonts, the standard buttons' and the header's icons.
TEST_F(DlgLayoutTablesTest, TheSquare480ScreenDrawsTheSquareTableTwiceAsLarge)
{
    const ScreenMetrics square480 = ScreenMetricsFor(SIZE{480, 480}, 96);
    // Set before the dialog is created, which is why this test makes its own and does not use the
    // fixture's.
    CeSetScreenMetrics(&square480);
    TestDialog other;
    ASSERT_TRUE(other.Make());
    const DWORD_PTR object = reinterpret_cast<DWORD_PTR>(&other.button);
    const DlgLayoutEntry table[] = {
        {kLabel, 3, 20, 100, 10, 0, 0, 7},
        {kButton, 60, 80, 50, 13, eButtonOk, object, 136},
        {0, 0, 0, 0, 0, 0, 0, 0},
    };
    g_class = 6;
    DlgLayoutTables tables;
    tables.Init(other.m_hWnd, eLayoutExplorerDialog, IDI_PROP_HEADER, IDI_PROP_HEADER_HIRES, table, table, nullptr,
                nullptr, table);
    // The override applies beyond this test and was given a local's address, so it is taken back
    // as soon as Init has done the layout.
    CeSetScreenMetrics(nullptr);
    EXPECT_TRUE(tables.IsHiRes());
    RECT frame;
    GetWindowRect(other.m_hWnd, &frame);
    EXPECT_EQ("0,26,480,454", Str(frame)) << "the band between the bars";
    const RECT once = Units(other.m_hWnd, 3, 20, 100, 10), label = Placed(other.m_hWnd, kLabel);
    // With edges of zero, the doubled comparisons below would hold for a layout that was never
    // scaled.
    for (LONG edge : {once.left, once.top, once.right, once.bottom}) EXPECT_GT(edge, 0);
    // The single-size edge is already rounded to whole pixels and doubling enlarges that error, so
    // exact equality cannot be expected.
    EXPECT_NEAR(2 * once.left, label.left, 2) << Str(label);
    EXPECT_NEAR(2 * once.top, label.top, 2) << Str(label);
    EXPECT_NEAR(2 * once.right, label.right, 2) << Str(label);
    EXPECT_NEAR(2 * once.bottom, label.bottom, 2) << Str(label);
    EXPECT_EQ(GetCachedFontAt(7, 192), (HFONT)SendDlgItemMessageW(other.m_hWnd, kLabel, WM_GETFONT, 0, 0))
        << "the font at twice the dpi";
    EXPECT_EQ(32, IconWidth(other.button.GetIcon(0))) << "the OK button's large icon";
    EXPECT_EQ(64, IconWidth(tables.GetHeaderIcon())) << "the header's large icon";
    tables.ReleaseImages();
}

// On sizes outside the classes, and on the square 480 screen for a dialog without a square table, a dialog keeps
// its template's layout: its standard buttons are still made, with their captions and icons.
TEST_F(DlgLayoutTablesTest, WithoutATableOfItsOwnADialogKeepsItsLayoutAndItsButtonsCaptions)
{
    // Two ways to have no matching table: class 6 gets none for the square screen, while class 0
    // gets one and still matches no class.
    for (int screenClass : {6, 0}) {
        TestDialog other;
        ASSERT_TRUE(other.Make());
        // Taken before Init, as these are the places the controls must keep.
        const RECT label = Placed(other.m_hWnd, kLabel), button = Placed(other.m_hWnd, kButton);
        const DWORD_PTR object = reinterpret_cast<DWORD_PTR>(&other.button);
        const DlgLayoutEntry table[] = {
            {kLabel, 3, 20, 100, 10, 0, 0, 7},
            {kButton, 60, 80, 50, 13, eButtonOk, object, 136},
            {0, 0, 0, 0, 0, 0, 0, 0},
        };
        g_class = screenClass;
        DlgLayoutTables tables;
        tables.Init(other.m_hWnd, eLayoutExplorerDialog, 9999, 0, table, table, nullptr, nullptr,
                    screenClass == 6 ? nullptr : table);
        EXPECT_FALSE(tables.IsHiRes()) << "screen class " << screenClass;
        // The expected caption is looked up by the button kind and loaded from the resources, so
        // the test holds in whatever language they are. The entry lacks the keep-caption bit, so
        // "Keep me" has to be replaced.
        StandardButtonLook look = {};
        ASSERT_TRUE(GetStandardButtonLook(eButtonOk, look));
        wchar_t caption[32] = {};
        LoadStringW(GetModuleHandleW(nullptr), look.caption, caption, 32);
        // Guards against a missing string resource, which would leave nothing to compare with.
        ASSERT_NE(L"", std::wstring(caption));
        EXPECT_EQ(caption, Text(other.button.m_hWnd)) << "screen class " << screenClass;
        EXPECT_TRUE(other.button.GetIcon(0)) << "screen class " << screenClass;
        EXPECT_EQ(Str(label), Str(Placed(other.m_hWnd, kLabel))) << "screen class " << screenClass;
        EXPECT_EQ(Str(button), Str(Placed(other.m_hWnd, kButton))) << "screen class " << screenClass;
        tables.ReleaseImages();
    }
}

// The header is drawn for 32-pixel icons, 64 on high-resolution screens, whatever sizes the icon holds first.
TEST_F(DlgLayoutTablesTest, HeaderIconsHaveTheHeadersSize)
{
    struct Case {
        UINT iconId, hiResIconId;
        const char* what;
    } cases[] = {
        {IDR_MAINFRAME, IDR_MAINFRAME, "the program's icon, 16 pixels first"},
        {IDI_PROP_HEADER, IDI_PROP_HEADER_HIRES, "header icons of one size each"},
    };
    // Tables with just the end row place no controls, so this test is about the icons alone.
    const DlgLayoutEntry none[] = {{0, 0, 0, 0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        layout.Init(dialog.m_hWnd, eLayoutExplorerDialog, c.iconId, c.hiResIconId, none, none, nullptr, nullptr,
                    nullptr);
        for (int screenClass : {1, 3}) {
            // The flag changes without a new Init or Apply, so GetHeaderIcon has to choose by the
            // flag in force when it is called: 32 pixels for class 1, 64 for class 3.
            SetHiResFromScreenClass(screenClass);
            EXPECT_EQ(ScaleForDpi(32), IconWidth(layout.GetHeaderIcon()))
                << c.what << " on screen class " << screenClass;
        }
    }
}

TEST_F(DlgLayoutTablesTest, AfterReleasingTheImagesApplyDoesNothing)
{
    layout.ReleaseImages();
    EXPECT_FALSE(layout.IsValid());
    // Landscape would give a frame of 320 by 188, so the unchanged portrait frame shows that Apply
    // stopped early.
    g_class = 2;
    layout.Apply();
    EXPECT_EQ("0,26,240,294", Frame());
}

TEST(StandardButton, KindsOutsideTheTableChangeNothing)
{
    for (int kind : {7, 8, 16}) {
        // The structure is not initialised, and for refused kinds just the return value is
        // checked, so its members must not be read.
        StandardButtonLook look;
        EXPECT_FALSE(GetStandardButtonLook(kind, look)) << kind;
    }
    // The numbers are resource ids written out, so renumbering a resource must be matched here. OK
    // and Yes share their icons and differ by caption alone.
    struct Case {
        int kind;
        UINT caption, icon, hiResIcon;
    } cases[] = {
        {eButtonOk, 55115, 308, 306},     {eButtonYes, 55122, 308, 306},      {eButtonNo, 55123, 341, 340},
        {eButtonYesToAll, 55092, 1052, 1053}, {eButtonNoToAll, 55093, 1054, 1055}, {eButtonCancel, 55005, 305, 304},
        {eButtonClose, 55121, 339, 338},
    };
    for (const Case& c : cases) {
        StandardButtonLook look;
        ASSERT_TRUE(GetStandardButtonLook(c.kind, look));
        EXPECT_EQ(c.caption, look.caption) << c.kind;
        EXPECT_EQ(c.icon, look.icon) << c.kind;
        EXPECT_EQ(c.hiResIcon, look.hiResIcon) << c.kind;
    }
}
