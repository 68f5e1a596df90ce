// The main dialog's start-up, skin and layout loading, fonts and composition of the screen's windows.
#include "MainDialog.h"

#include "AbacorResources.h"
#include "CalculatorCore.h"
#include "ConverterScreens.h"
#include "DisplayWindow.h"
#include "GroupWindow.h"
#include "KeyClick.h"
#include "KeypadPanel.h"
#include "Language.h"
#include "MainKeypadWindow.h"
#include "MessageBoxSink.h"
#include "Settings.h"
#include "SkinBitmap.h"
#include "SkinButton.h"
#include "SkinFrame.h"
#include "StringUtil.h"
#include "SysUtil.h"
#include "Worksheets.h"
#include "platform/shell/AygShell.h"
#include "platform/shell/DeviceScreen.h"
#include "platform/wince/DeviceDisplay.h"

#include <algorithm>
#include <cwchar>

namespace {

// Brings the calculator's single top-level dialog up and builds the screen under it. OnInitDialog
// loads language, settings, skin, fonts, windows and menu in that order, since each step reads
// what earlier ones left behind. LoadSkin fills the section names and titles by group kind, and
// the placing methods use them to size and fill the keypad windows. Window pointers, the menu and
// the calculator core are shared through Screens(). When the screen's width changes, OnPaint tears
// the windows down and runs the loading and building again.
MainDialog* g_mainDialog = nullptr;

// The settings' custom groups as the keypad panels read them.
CustomKeyGroups g_customGroups = {};

// The id is first mapped to the current language, so the language has to be loaded before the
// first call.
std::wstring LoadString(StringUtil* strings, unsigned id)
{
    wchar_t text[IniDocument::kMaxTextLength + 1] = {};
    strings->LoadResString(text, GetLanguage()->LocalizeStringId(id), IniDocument::kMaxTextLength + 1);
    return text;
}

} // namespace

MainDialog* MainDialog::GetInstance()
{
    // Created on first use. DestroyInstance clears the pointer, so a later call would make a new
    // dialog.
    if (!g_mainDialog) g_mainDialog = new MainDialog();
    return g_mainDialog;
}

void MainDialog::DestroyInstance()
{
    delete g_mainDialog;
    g_mainDialog = nullptr;
}

MainDialog::MainDialog()
    : CDialog(IDD_MAIN), core_(new CalculatorCore()), click_(new KeyClick(GetModuleHandleW(nullptr))), icon_(nullptr), previousSelection_(0), sys_(nullptr),
      strings_(nullptr), wideBackground_(nullptr), sipButton_(nullptr), layoutGroups_(0), keyTextWeight_(700),
      lastScreenWidth_(0), skinFailed_(0)
{
    core_->SetDisplayDigitLimit(13);
    // Screens() gets a plain pointer while core_ keeps the ownership; the destructor clears that
    // pointer before core_ itself goes.
    Screens().core = core_.get();
    Screens().settings = GetSettings();
    Screens().transitionKind = 1;
}

MainDialog::~MainDialog()
{
    // The windows go first, while the fonts, the key groups and the core are still there; members
    // such as core_ are destroyed only after this body.
    DestroyScreenWindows();
    FreeMenuEntries();
    for (HFONT& font : KeyFonts) {
        if (font) DeleteObject(font);
        font = nullptr;
    }
    SetCustomKeyGroups(nullptr);
    DestroySysUtil();
    DestroyStringUtil();
    Screens().snapshot.Release();
    Screens().core = nullptr;
    if (icon_) DestroyIcon(icon_);
}

BOOL MainDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    Screens().mainDialog = m_hWnd;
    sys_ = GetSysUtil();
    strings_ = GetStringUtil();
    GetLanguage()->Load();
    // Remembered here so that the first OnPaint does not take the starting width for a change of
    // screen.
    lastScreenWidth_ = CeScreenSize().cx;
    // The whole work area with the menu bar's band: the program has no menu bar.
    SHINITDLGINFO init = {SHIDIM_FLAGS, m_hWnd, SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR};
    SHInitDialog(&init);
    SHFullScreen(m_hWnd, SHFS_SHOWTASKBAR | SHFS_HIDESIPBUTTON | SHFS_SHOWSTARTICON);
    SHDoneButton(m_hWnd, SHDB_HIDE);

    // The window's icons (which nothing on the screen shows) wait until the first paint is done: a timer
    // comes after every pending paint. Wine converts an icon for its window system at each WM_SETICON.
    SetTimer(kIconTimer, 0);
    // Needed before LoadSkin, which loads titles and, on failure, the error text from the string
    // resources.
    strings_->SetInstance(GetModuleHandleW(nullptr));

    Settings* settings = GetSettings();
    const int dpi = CeScreenMetrics().designDpi;
    const SIZE screen = CeScreenSize();
    // The size is given in 96 dpi pixels and before Load: a screen 480 wide at a design dpi of 192
    // counts as 480 * 96 / 192 = 240.
    settings->SetScreenSize(MulDiv(screen.cx, 96, dpi), MulDiv(screen.cy, 96, dpi));
    settings->Load(*core_);
    sys_->SetClearType(int(settings->clearType));
    // The panels are handed the address of this namespace-level object, which outlives the dialog;
    // the destructor withdraws it with a null pointer.
    g_customGroups = {settings->customButtonCount, settings->customNames};
    SetCustomKeyGroups(&g_customGroups);

    LoadSkin();
    // Comes after LoadSkin, which reads the weight of the key text.
    CreateFonts();
    CreateScreenWindows();
    // CreateScreenWindows has already built the menu on this path, because menuKinds_ was empty;
    // this builds the entries afresh and marks the selected one.
    BuildMenu();
    return TRUE;
}

void MainDialog::SetIcons()
{
    // The timer would repeat, so it is stopped before the icon is loaded.
    KillTimer(kIconTimer);
    // Loaded without LR_SHARED, so the dialog owns the icon and the destructor frees it. One
    // handle serves both sizes.
    icon_ = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_ABACOR), IMAGE_ICON, 0, 0, 0));
    SendMessage(WM_SETICON, ICON_BIG, LPARAM(icon_));
    SendMessage(WM_SETICON, ICON_SMALL, LPARAM(icon_));
}

void MainDialog::ReportReadError(const wchar_t* what)
{
    // The path takes the place of "%s"; the text is not used as a format.
    std::wstring text = LoadString(strings_, IDS_CONFIG_READ_ERROR);
    // Only the first "%s" is replaced; a translation without one is shown as it is.
    const size_t at = text.find(L"%s");
    if (at != std::wstring::npos) text.replace(at, 2, what);
    MessageBoxW(m_hWnd, text.c_str(), L"Abacor", MB_OK);
    skinFailed_ = 1;
    EndDialog(0);
}

// Reads the skin, then the button file the skin names, then the layout chosen in the settings.
// Each failure is reported and ends the load with 0, leaving the later values as they were.
int MainDialog::LoadSkin()
{
    Settings* settings = GetSettings();
    wchar_t folder[SysUtil::kPathSize] = {};
    sys_->GetAppFolder(folder);
    std::wstring path = std::wstring(folder) + L"Skins\\" + settings->skinFile;
    if (!sys_->LoadSkinIni(path.c_str())) {
        path = std::wstring(folder) + L"Skins\\default.ini";
        if (!sys_->LoadSkinIni(path.c_str())) {
            ReportReadError(path.c_str());
            return 0;
        }
        // The fallback is written into the settings, so the file that could not be read is not
        // tried again on the next load.
        settings->skinFile = L"default.ini";
    }
    sys_->FreeSkinImages();
    const std::wstring buttons = sys_->ReadSkinString(L"Init", L"Buttons", L"Button.ini");
    // Cuts the four characters of the extension: "Skins\default.ini" gives the folder
    // "Skins\default\". A skin file name therefore has to end in a dot and three letters.
    SkinFolder() = path.substr(0, path.size() - 4) + L"\\";
    const std::wstring buttonPath = SkinFolder() + buttons;
    if (!ButtonIni().Load(buttonPath.c_str())) {
        ReportReadError(buttonPath.c_str());
        return 0;
    }
    static const wchar_t* const kLayouts[] = {L"\\Normal.ini", L"\\Scientific.ini", L"\\RPN.ini", L"\\Square.ini"};
    // A stored layout above 3 falls back to the first one, which keeps the index inside kLayouts.
    const uint32_t layout = settings->buttonLayout <= 3 ? settings->buttonLayout : 0;
    const std::wstring layoutPath = std::wstring(folder) + L"Layouts" + kLayouts[layout];
    if (!LayoutIni().Load(layoutPath.c_str())) {
        ReportReadError(L"Layout");
        return 0;
    }
    const std::wstring wide = sys_->ReadSkinString(L"Init", L"BackgroundWide", L"");
    // Windows receive this pointer when they are constructed, so after a new load they have to be
    // built again to show the new background.
    wideBackground_ = sys_->LoadSkinImage(wide.c_str(), GetModuleHandleW(nullptr), nullptr);
    keyTextWeight_ = sys_->ReadSkinInt(L"Init", L"ButtonTextWeight", 700);
    // The present count is also passed as the default. The clamp then keeps it within the layout
    // kinds that sections_ and titles_ have room for.
    LayoutIni().GetInt(L"Init", L"NumberOfGroups", &layoutGroups_, layoutGroups_);
    layoutGroups_ = std::clamp(layoutGroups_, 0, kGroupKinds - kFirstLayoutKind);
    LoadGroupNames(layoutGroups_);
    return 1;
}

// Fills sections_ and titles_ for the kinds of the layout and for the fixed kinds before them.
// Kinds at or past count get an empty title, which removes names left from a larger layout.
void MainDialog::LoadGroupNames(int count)
{
    // Titles are read again on every load, so a changed layout shows its own names.
    for (int i = 0; i < kGroupKinds - kFirstLayoutKind; ++i) {
        const int kind = kFirstLayoutKind + i;
        // Layout sections are numbered from 1, so the first layout kind reads section "1".
        sections_[kind] = std::to_wstring(i + 1);
        wchar_t name[IniDocument::kMaxTextLength + 1] = {};
        if (i < count) LayoutIni().GetString(sections_[kind].c_str(), L"Name", name, L"NULL");
        titles_[kind] = i < count ? name : L"";
    }
    // Both tables are indexed by kind, so a new fixed kind needs an entry in each at the same
    // place. The first three have no section because they are converter screens, not keypads.
    static const unsigned kTitles[] = {IDS_TITLE_TIP, IDS_TITLE_UNIT, IDS_TITLE_CURRENCY,
                                       IDS_TITLE_CUSTOM1, IDS_TITLE_CUSTOM2, IDS_TITLE_CUSTOM3};
    static const wchar_t* const kSections[] = {L"", L"", L"", L"Custom1", L"Custom2", L"Custom3"};
    for (int kind = 0; kind < kFirstLayoutKind; ++kind) {
        sections_[kind] = kSections[kind];
        titles_[kind] = LoadString(strings_, kTitles[kind]).substr(0, 40);
    }
}

// Replaces the shared key fonts, deleting each old one first, so it can run again after the text
// weight or the ClearType setting has changed.
void MainDialog::CreateFonts()
{
    static const int kHeights[6] = {28, 20, 18, 16, 14, 11};
    for (int i = 0; i < 6; ++i) {
        if (KeyFonts[i]) DeleteObject(KeyFonts[i]);
        LOGFONTW lf = {};
        // A positive height is the height of the whole character cell, not of the letters alone.
        lf.lfHeight = S(kHeights[i]);
        lf.lfWeight = keyTextWeight_;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfQuality = GetSettings()->clearType ? CLEARTYPE_QUALITY : DEFAULT_QUALITY;
        wcscpy(lf.lfFaceName, L"Tahoma");
        KeyFonts[i] = CreateFontIndirectW(&lf);
    }
}

// Tells whether a stored menu item can be shown. With 4 layout groups the last accepted kind is
// kFirstLayoutKind + 3. The comparison is unsigned, so a huge stored value is refused too.
int MainDialog::UsableKind(uint32_t kind) const
{
    // Kinds past the layout's groups have no section.
    if (kind < uint32_t(kFirstKeypadKind)) return 1;
    if (kind < uint32_t(kFirstLayoutKind)) return 1;
    return kind < uint32_t(kFirstLayoutKind + layoutGroups_);
}

// selectedWindow is a position in menuKinds_, not a kind. A position past the end, as with an
// empty menu, gives the first keypad kind.
int MainDialog::SelectedKind() const
{
    const uint32_t selected = GetSettings()->selectedWindow;
    return selected < menuKinds_.size() ? menuKinds_[selected] : kFirstKeypadKind;
}

namespace {

struct Geometry {
    int x0;
    bool landscape;
    bool square;
};

Geometry CurrentGeometry()
{
    SysUtil* sys = GetSysUtil();
    Geometry g;
    g.landscape = sys->IsLandscape() != 0;
    g.square = sys->IsSquareScreen() != 0;
    // In landscape the 240 wide column starts at 40, which leaves 40 on each side of a screen 320
    // wide.
    g.x0 = g.landscape ? S(40) : 0;
    return g;
}

// The bottom of the main keypad: the dialog's own, which has the menu bar's band as well. That is s(294), less
// s(80) in landscape and on a square screen, wherever the dpi makes the screen 240 design pixels across; a
// square 480 screen at 96 dpi has a navigation bar of 26 pixels, not s(26), and the keypad takes the rest.
int KeypadBottom()
{
    const ScreenBands bands = CeScreenBands();
    // Taking off the work area's top turns a screen position into one inside the dialog: a band
    // ending at 320 under a work area starting at 26 gives 294.
    return bands.menuBar.bottom - bands.workArea.top;
}

// Uses a throwaway panel just to count the section's keys; no window is needed, so heights can be
// worked out before the group's window exists.
int KeypadRows(const wchar_t* section, bool main)
{
    KeypadPanel panel;
    return GridForCount(panel.ButtonCount(section), main).rows;
}

} // namespace

// In landscape and on a square screen the keypad group and the main keypad share the space under the display
// row by row, so the digits' rows are as tall as the group's. The unit, tip and currency screens and portrait
// keep the band of s(80).
int MainDialog::GroupBandHeight(int kind) const
{
    const Geometry g = CurrentGeometry();
    if (!(g.landscape || g.square) || kind < kFirstKeypadKind || kind >= kGroupKinds) return S(80);
    const int groupRows = KeypadRows(sections_[kind].c_str(), false);
    const int mainRows = KeypadRows(L"Main", true);
    // Multiplied before dividing, to lose less to rounding. With a bottom of 214, 2 group rows and
    // 4 main rows, the band is (214 - 54) * 2 / 6 = 53, and the main keypad gets the other 107.
    return (KeypadBottom() - S(54)) * groupRows / (groupRows + mainRows);
}

void MainDialog::PlaceMainKeypad()
{
    // There is nothing to place until CreateScreenWindows has made the keypad.
    MainKeypadWindow* keypad = Screens().mainKeypad;
    if (!keypad) return;
    const Geometry g = CurrentGeometry();
    // A worksheet covers the display and the whole group band.
    const int top = S(54) + (Screens().worksheetOpen ? S(80) : GroupBandHeight(SelectedKind()));
    // The present rectangle is brought into the dialog's coordinates so that it can be compared
    // with the wanted one.
    RECT now;
    ::GetWindowRect(keypad->m_hWnd, &now);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&now), 2);
    const RECT wanted = {g.x0, top, g.x0 + S(240), KeypadBottom()};
    // An unchanged place skips the layout, but a panel without keys has not been loaded yet and
    // goes on.
    if (EqualRect(&now, &wanted) && keypad->Panel().Count() > 0) return;
    keypad->MoveWindow(wanted.left, wanted.top, wanted.right - wanted.left, wanted.bottom - wanted.top, FALSE);
    keypad->LoadKeys();
    keypad->Invalidate(FALSE);
}

// Leaves the window hidden, whatever it was before. The caller has to show it afterwards, as
// SelectGroup does through ShowKindWindows.
void MainDialog::PlaceGroupWindow(GroupWindow* window, int kind)
{
    if (!window) return;
    const Geometry g = CurrentGeometry();
    window->MoveWindow(g.x0, S(54), S(240), GroupBandHeight(kind), FALSE);
    window->ShowWindow(SW_HIDE);
    window->LoadKeys(sections_[kind].c_str());
}

// Returns the kind's window, creating it on the first request. Converter kinds have no group
// window and give null, which PlaceGroupWindow accepts.
GroupWindow* MainDialog::CreateGroupWindow(int kind)
{
    if (kind < kFirstKeypadKind) return nullptr;
    // A reference to the shared slot, so the new window is stored there at once and
    // DestroyScreenWindows can free it.
    GroupWindow*& slot = Screens().groups[kind - kFirstKeypadKind];
    if (!slot) {
        slot = new GroupWindow(wideBackground_);
        slot->Create(IDD_CHILD, this);
        SetWindowLongPtrW(slot->m_hWnd, GWLP_ID, kGroupWindowId + kind);
    }
    return slot;
}

// Rebuilds the windows from nothing, using the skin and layout already loaded. Only the selected
// group gets its window here; the others are made by SelectGroup when first chosen.
void MainDialog::CreateScreenWindows()
{
    const Geometry g = CurrentGeometry();
    DestroyScreenWindows();
    ClearKeyFaceTable();
    ClearFrameFaceTable();
    previousSelection_ = 0;
    // SelectedKind and SelectGroup work from menuKinds_, so it must not be empty from here on.
    if (!menuKinds_.size()) BuildMenu();
    ScreenState& screens = Screens();

    screens.mainKeypad = new MainKeypadWindow(wideBackground_);
    screens.mainKeypad->Create(IDD_CHILD, this);
    screens.display = new DisplayWindow(wideBackground_, L"Display");
    screens.display->Create(IDD_CHILD, this);
    SetWindowLongPtrW(screens.mainKeypad->m_hWnd, GWLP_ID, kMainKeypadId);
    SetWindowLongPtrW(screens.display->m_hWnd, GWLP_ID, kDisplayId);
    screens.mainKeypad->ShowWindow(SW_SHOW);
    PlaceMainKeypad();
    screens.display->MoveWindow(g.x0, 0, S(240), S(54), FALSE);
    // The display starts hidden; SelectGroup shows it when the selected kind is a keypad group.
    screens.display->ShowWindow(SW_HIDE);
    PlaceConverterScreens(this, wideBackground_, g.x0);

    const int kind = SelectedKind();
    PlaceGroupWindow(CreateGroupWindow(kind), kind);
    SelectGroup();
    // Posted, so the remaining placing runs once the current message has been dealt with.
    PostMessage(WM_PLACE_WINDOWS);
}

void MainDialog::OnPlaceWindows()
{
    LayoutWindows();
    PlaceDialog();
}

// Places again the group windows that exist but are not selected. The selected one is skipped
// because PlaceGroupWindow would hide it.
void MainDialog::LayoutWindows()
{
    const int selected = SelectedKind();
    for (int kind : menuKinds_)
        if (kind != selected && kind >= kFirstLayoutKind) PlaceGroupWindow(Screens().groups[kind - kFirstKeypadKind], kind);
    // The fixed keypad kinds are gone through whether or not the menu lists them, so a window made
    // earlier is kept in step.
    for (int kind = kFirstKeypadKind; kind < kFirstLayoutKind; ++kind)
        if (kind != selected && Screens().groups[kind - kFirstKeypadKind])
            PlaceGroupWindow(Screens().groups[kind - kFirstKeypadKind], kind);
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}

// Each pointer is cleared after its delete, so a second run finds nothing to do: WM_DESTROY and
// the destructor both come through here.
void MainDialog::DestroyScreenWindows()
{
    CloseWorksheets();
    ScreenState& screens = Screens();
    DestroyConverterScreens();
    for (GroupWindow*& window : screens.groups) {
        if (window) window->DestroyWindow();
        delete window;
        window = nullptr;
    }
    if (screens.mainKeypad) screens.mainKeypad->DestroyWindow();
    delete screens.mainKeypad;
    screens.mainKeypad = nullptr;
    if (screens.display) screens.display->DestroyWindow();
    delete screens.display;
    screens.display = nullptr;
}

void MainDialog::PlaceDialog()
{
    SetForegroundWindow(m_hWnd);
    CeFitFullScreenWindow(m_hWnd);
    // The handle is kept so that WM_KILLFOCUS can show the button again.
    sipButton_ = FindWindowW(L"MS_SIPBUTTON", nullptr);
    if (sipButton_) ::ShowWindow(sipButton_, SW_HIDE);
}

void MainDialog::FitToWorkArea()
{
    // Made but not yet shown (WM_INITDIALOG), the dialog is placed by OnInitDialog and once it is shown.
    if (IsWindowVisible()) PlaceDialog();
}

void MainDialog::OnPaint()
{
    const int width = CeScreenSize().cx;
    // A new width means other geometry and perhaps another skin size, so windows and menu entries
    // are dropped before LoadSkin and built again only if it succeeds.
    if (width != lastScreenWidth_) {
        lastScreenWidth_ = width;
        GetSettings()->ApplyDefaults(Settings::kSelectedWindow);
        FreeMenuEntries();
        DestroyScreenWindows();
        if (LoadSkin()) {
            // FreeMenuEntries leaves menuKinds_ filled, so CreateScreenWindows would not build the
            // menu by itself; without this call the entries would stay missing.
            BuildMenu();
            CreateScreenWindows();
        }
        PlaceDialog();
    }
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run in portrait as well, since they validate the window; without
    // them WM_PAINT would keep coming.
    HDC dc = BeginPaint(m_hWnd, &ps);
    // In landscape the child windows start at x0 and are 240 wide, so the strips beside them are
    // the dialog's to fill.
    if (sys_->IsLandscape()) {
        RECT client;
        GetClientRect(&client);
        sys_->TileBackground(dc, client, wideBackground_, 1);
    }
    EndPaint(m_hWnd, &ps);
    RECT client;
    GetClientRect(&client);
    // A client of either height gets the dialog fitted to the screen again, after EndPaint so that
    // the move falls outside the painting.
    if (client.bottom == S(188) || client.bottom == S(268)) PlaceDialog();
}
