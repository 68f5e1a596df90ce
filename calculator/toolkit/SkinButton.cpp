// Calculator keys: button-file set-up, shared faces, labels and glyphs.
#include "SkinButton.h"

#include "KeyLabels.h"
#include "platform/wince/ScreenMetrics.h"
#include "SkinLimits.h"
#include "SysUtil.h"

#include <cwchar>
#include <string>

// Sets up, draws and handles the calculator's keys. A key reads its group, code, style and colours
// from the button file, then borrows the face registered for its grid kind and colour set, or
// renders its own and registers it if asked. Drawing looks up the label when it is still empty,
// picks one of the six fonts, lets the base class paint face and text, and adds arrows for certain
// groups. The face table, fonts and button file are shared by all keys, so a key takes its own
// entry out of the table when it is destroyed.
SkinButton* KeyFaceTable[SkinButton::kGridKinds][SkinButton::kColorSets] = {};
HFONT KeyFonts[6] = {};

void ClearKeyFaceTable()
{
    // Only the pointers are forgotten: the keys stay alive and keep their ownsSharedFace_ flag.
    for (auto& row : KeyFaceTable)
        for (SkinButton*& entry : row) entry = nullptr;
}

IniDocument& ButtonIni()
{
    static IniDocument document(kButtonFileLimits);
    return document;
}

namespace {

bool Shareable(int gridKind, int colorSet)
{
    // Guards the table's indexes; a key outside these ranges neither borrows nor registers a face.
    return gridKind >= 0 && gridKind < SkinButton::kGridKinds && colorSet >= 0 && colorSet < SkinButton::kColorSets;
}

} // namespace

SkinButton::SkinButton()
    : notify_(nullptr), keyGroup_(0), colorSet_(0), keyCode_(0), gridKind_(0), label_(), secondLabel_(),
      ownsSharedFace_(0), shadowSwitch_(0)
{
}

SkinButton::~SkinButton()
{
    // The table may have been cleared or refilled since this key registered, so the flag alone is
    // not enough: the entry goes only if it still points here. The base destructor then gives the
    // borrowers faces of their own.
    if (ownsSharedFace_ && Shareable(gridKind_, colorSet_) && KeyFaceTable[gridKind_][colorSet_] == this)
        KeyFaceTable[gridKind_][colorSet_] = nullptr;
}

int SkinButton::LoadSkin(const wchar_t* name)
{
    IniDocument& ini = ButtonIni();
    // Stops at the first missing entry, so after a 0 the members may be partly filled.
    if (!ini.GetInt(name, L"BtnType", &keyGroup_, 0)) return 0;
    if (!ini.GetInt(name, L"BtnId", &keyCode_, 0)) return 0;
    if (!ini.GetInt(name, L"BtnStyle", &colorSet_, 0)) return 0;
    // Right and bottom both zero mark a key without a size; it gets the file's scaled default,
    // measured from its left and top.
    if (rect_.right == 0 && rect_.bottom == 0) {
        int w = 0, h = 0;
        if (!ini.GetPoint(L"Init", L"BtnDimensionLarge", &w, &h, 0, 0)) return 0;
        rect_.right = rect_.left + CeScaleDesign(w);
        rect_.bottom = rect_.top + CeScaleDesign(h);
    }
    // Styles 6 and 7 pass although RenderFace has no case for them; they take its two-tone
    // default.
    if (!ini.GetInt(L"Init", L"BtnType", &style_, 1) || style_ > 8) return 0;
    // The result is not checked, so a missing shadow entry does not stop the load.
    ini.GetInt(L"Init", L"UseShadow", &shadowSwitch_, 0);
    static const wchar_t* const kColorNames[] = {L"Color1", L"Color2", L"HiLite1", L"HiLite2", L"Text1", L"Text2"};
    uint32_t colors[6] = {};
    for (int i = 0; i < 6; ++i) {
        // Colour sets count from 0 here and from 1 in the file: set 0 reads Btn1Color1 to
        // Btn1Text2, set 5 reads Btn6Color1 to Btn6Text2.
        const std::wstring key = L"Btn" + std::to_wstring(colorSet_ + 1) + kColorNames[i];
        if (!ini.GetColor(L"Init", key.c_str(), &colors[i], 0)) return 0;
    }
    SetColors(colors[0], colors[1], colors[2], colors[3]);
    SetTextColors(colors[4], colors[5], shadowSwitch_);
    return 1;
}

int SkinButton::Create(const RECT& r, const wchar_t* name, HWND owner, HWND notify, UINT message, int gridKind,
                       int share)
{
    secondLabel_[0] = 0;
    owner_ = owner;
    notify_ = notify;
    gridKind_ = gridKind;
    rect_ = r;
    // Must follow the assignment of rect_, which it may complete, and come before the table
    // lookup, which needs the colour set it reads.
    if (!LoadSkin(name)) return 0;
    label_[0] = 0;
    SkinButton* source = Shareable(gridKind_, colorSet_) ? KeyFaceTable[gridKind_][colorSet_] : nullptr;
    // The base class refuses an empty label, so some text has to be passed. Draw hands over the
    // key's real label, so this one is not shown.
    SkinControlSetup setup = {rect_, L"m", owner, message, 1, 0, style_, source};
    SkinControl::Create(setup);
    // A borrowing key is not registered, because the base Draw follows faceSource_ one step only
    // and needs a key that has its own picture there.
    if (!source && share && Shareable(gridKind_, colorSet_)) {
        KeyFaceTable[gridKind_][colorSet_] = this;
        ownsSharedFace_ = 1;
    }
    return 1;
}

int SkinButton::OnMouseUp(POINT p)
{
    if (!pressed_) return 0;
    // Cleared before the hit test, so the key springs back even when the stylus is lifted outside
    // it.
    pressed_ = 0;
    Invalidate();
    if (!PtInRect(&rect_, p)) return 0;
    if (notify_) PostMessageW(notify_, message_, WPARAM(keyGroup_), LPARAM(keyCode_));
    return 1;
}

int SkinButton::SizeClass() const
{
    if (gridKind_ == 0) return 0;
    if (gridKind_ >= 1 && gridKind_ <= 4) return 1;
    // Kind 8 depends on the screen: class 1 on landscape or square screens, otherwise class 2 like
    // the remaining kinds.
    if (gridKind_ == 8) {
        SysUtil* sys = GetSysUtil();
        return sys->IsLandscape() || sys->IsSquareScreen() ? 1 : 0;
    }
    return 2;
}

void SkinButton::Draw(HDC dc, const RECT& clip, int force)
{
    if (!label_[0]) KeyLabel(keyGroup_, keyCode_, label_, kLabelSize, secondLabel_, kSecondLabelSize);
    const bool edgeInside = (rect_.left >= clip.left && rect_.left <= clip.right) ||
                            (rect_.right >= clip.left && rect_.right <= clip.right);
    const bool outsideVertically = rect_.bottom < clip.top || rect_.top > clip.bottom;
    if (!edgeInside && outsideVertically) return;
    // drawnPressed_ starts at -1, which equals neither state, so a key's first draw gets past this
    // test unforced.
    if (!force && pressed_ == drawnPressed_) return;
    drawnPressed_ = pressed_;
    HFONT font = LabelFont();
    // Group 15 passes an empty text rather than null, since null would make the base class show
    // its stored label.
    SkinControl::Draw(font, dc, keyGroup_ == 15 ? L"" : label_, secondLabel_, font);
    DrawGlyphs(dc);
}

HFONT SkinButton::LabelFont() const
{
    const int k = SizeClass();
    if (keyGroup_ == 15) return KeyFonts[2];
    // A second label selects the odd font however short the main label is: in class 1 a lone "7"
    // takes KeyFonts[2], but with a second label KeyFonts[3].
    if (secondLabel_[0]) return KeyFonts[2 * k + 1];
    return KeyFonts[wcslen(label_) < 3 ? 2 * k : 2 * k + 1];
}

void SkinButton::DrawGlyphs(HDC dc)
{
    if (keyGroup_ == 12 && (keyCode_ == 0 || keyCode_ == 1)) {
        // The key code doubles as the direction: 0 points up, 1 points down.
        DrawArrow(dc, keyCode_, textColor_);
    } else if (keyGroup_ == 14 || keyGroup_ > 15) {
        if (keyCode_ == 0) DrawArrow(dc, 1, textColor_);
        if (keyCode_ == 1) DrawArrowPair(dc, textColor_);
    } else if (keyGroup_ == 8 && keyCode_ == 3) {
        DrawTriangle(dc, 0, textColor_);
        // Painted after the main arrow, one pixel right and up, so it lies on top, as the second
        // text pass does in the base class.
        if (shadow_) DrawTriangle(dc, 1, shadowColor_);
    }
}

namespace {

void FillPolygon(HDC dc, const POINT* points, int count, COLORREF color)
{
    // The pen has the fill's colour, so the outline does not show as a border.
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HBRUSH brush = CreateSolidBrush(color);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Polygon(dc, points, count);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

// A horizontal arrow of shaft thickness B and head width A, length E with the head starting at D; sign 1 points
// right from x0, -1 left.
void FillSideArrow(HDC dc, int x0, int y0, int A, int B, int E, int D, int sign, COLORREF color)
{
    // With A = 12 and B = 4 the shaft covers y0 to y0 + 4, the head y0 - 4 to y0 + 8, and the tip
    // lies at y0 + 2, the shaft's middle.
    const POINT points[7] = {{x0, y0},
                             {x0, y0 + B},
                             {x0 + sign * D, y0 + B},
                             {x0 + sign * D, y0 + B + A / 2 - B / 2},
                             {x0 + sign * E, y0 + B - B / 2},
                             {x0 + sign * D, y0 + B + A / 2 - B / 2 - A},
                             {x0 + sign * D, y0}};
    FillPolygon(dc, points, 7, color);
}

} // namespace

void SkinButton::DrawArrow(HDC dc, int direction, COLORREF color)
{
    int A, B, E, D;
    if (gridKind_ == 2 || gridKind_ == 3) {
        A = CeScaleDesign(12), B = CeScaleDesign(4), E = CeScaleDesign(15), D = CeScaleDesign(9);
    } else if (gridKind_ >= 4 && gridKind_ <= 7) {
        A = CeScaleDesign(8), B = CeScaleDesign(4), E = CeScaleDesign(10), D = CeScaleDesign(6);
    } else {
        A = CeScaleDesign(16), B = CeScaleDesign(6), E = CeScaleDesign(21), D = CeScaleDesign(13);
    }
    const int w = rect_.right - rect_.left, h = rect_.bottom - rect_.top;
    const int o = pressed_ ? CeScaleDesign(1) : 0, g = direction ? 1 : -1;
    // The arrow runs from its tail y0 to its tip y2, centred in the key. For a height of 60 and E
    // = 21, pointing down goes from 20 to 41 and pointing up from 40 to 19, relative to the key's
    // top.
    const int y0 = rect_.top + h / 2 - (g * E) / 2 + o, y1 = y0 + g * D, y2 = y0 + g * E;
    const int x0 = rect_.left + w / 2 - B / 2, x1 = x0 + B, x2 = x1 + A / 2 - B / 2;
    const POINT points[7] = {{x0, y0}, {x1, y0}, {x1, y1}, {x2, y1}, {x0 + B / 2, y2}, {x2 - A, y1}, {x0, y1}};
    FillPolygon(dc, points, 7, color);
}

void SkinButton::DrawArrowPair(HDC dc, COLORREF color)
{
    const int A = CeScaleDesign(12), B = CeScaleDesign(4), E = CeScaleDesign(18), D = CeScaleDesign(12), m = CeScaleDesign(1);
    const int w = rect_.right - rect_.left, h = rect_.bottom - rect_.top, p = pressed_ ? m : 0;
    // The upper arrow points right and the lower one left, staggered by m. For a width of 40, E =
    // 18 and m = 1, the upper runs from 12 to 30 and the lower from 28 to 10.
    const int x0 = rect_.left + w / 2 + E / 2 - E + m, y0 = rect_.top + h / 3 - B / 2 + p;
    FillSideArrow(dc, x0, y0, A, B, E, D, 1, color);
    const int x1 = rect_.left + w / 2 + E / 2 - m, y1 = rect_.top + 2 * h / 3 - B / 2 + p;
    FillSideArrow(dc, x1, y1, A, B, E, D, -1, color);
}

void SkinButton::DrawTriangle(HDC dc, int shadowPass, COLORREF color)
{
    int A, B, E, D;
    if (gridKind_ == 4 || gridKind_ == 5) {
        A = CeScaleDesign(12), B = CeScaleDesign(4), E = CeScaleDesign(15), D = CeScaleDesign(9);
    } else if (gridKind_ == 6 || gridKind_ == 7) {
        A = CeScaleDesign(8), B = CeScaleDesign(2), E = CeScaleDesign(10), D = CeScaleDesign(6);
    } else if ((gridKind_ >= 0 && gridKind_ <= 3) || gridKind_ == 8) {
        A = CeScaleDesign(16), B = CeScaleDesign(4), E = CeScaleDesign(20), D = CeScaleDesign(12);
    } else {
        A = CeScaleDesign(4), B = CeScaleDesign(1), E = CeScaleDesign(5), D = CeScaleDesign(3);
    }
    const int w = rect_.right - rect_.left, h = rect_.bottom - rect_.top;
    const int o = pressed_ ? CeScaleDesign(1) : 0, e = shadowPass ? 1 : 0;
    // The tail starts half the length right of the centre, and sign -1 below makes the arrow,
    // shaft included, point left.
    const int x0 = rect_.left + w / 2 + E / 2 + e, y0 = rect_.top + h / 2 - B / 2 - e + o;
    FillSideArrow(dc, x0, y0, A, B, E, D, -1, color);
}

std::wstring& SkinFolder()
{
    static std::wstring folder;
    return folder;
}
