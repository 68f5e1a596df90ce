// Skinned control faces, labels and stylus handling.
#include "SkinControl.h"

#include "KeyLabelFit.h"
#include "platform/wince/ScreenMetrics.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace {

// Every live control, so that controls borrowing a face can be given their own when its owner goes.
std::vector<SkinControl*>& LiveControls()
{
    // Being local, the list is built before the first control's constructor ends, so it also
    // outlives controls with static lifetime.
    static std::vector<SkinControl*> live;
    return live;
}

} // namespace

SkinControl::SkinControl()
    : label_(nullptr), drawnPressed_(-1), faceSource_(nullptr), style_(1), pressed_(0), textColor_(0xFFFFFF),
      shadowColor_(0), shadow_(0), message_(0), owner_(nullptr), wParam_(0), rect_(), color1_(0), color2_(0),
      hiLite1_(0), hiLite2_(0)
{
    LiveControls().push_back(this);
}

SkinControl::~SkinControl()
{
    std::vector<SkinControl*>& live = LiveControls();
    // Removing this control first keeps the loop to the others. Each borrower must drop its
    // pointer before this object goes, or its next Draw would read a destroyed face.
    live.erase(std::find(live.begin(), live.end(), this));
    for (SkinControl* control : live)
        if (control->faceSource_ == this) control->DetachFace();
    Release();
}

void SkinControl::Release()
{
    face_.Release();
    keyedFace_.Release();
    delete[] label_;
    // Nulling the pointer makes repeated calls harmless, which Create relies on when it releases a
    // new control.
    label_ = nullptr;
}

int SkinControl::SetLabel(const wchar_t* text)
{
    // A null or empty text leaves the present label as it is. The new text must not point into the
    // old label, which is deleted before the copy.
    if (!text || !*text) return 0;
    delete[] label_;
    label_ = new wchar_t[wcslen(text) + 1];
    wcscpy(label_, text);
    return 1;
}

int SkinControl::Create(const SkinControlSetup& setup)
{
    // RenderFace and DetachFace take the picture's size from this rectangle, so it is set even for
    // a control that borrows its face.
    rect_ = setup.rect;
    Release();
    if (!SetLabel(setup.label)) return 0;
    style_ = setup.style;
    owner_ = setup.owner;
    message_ = setup.message;
    wParam_ = setup.wParam;
    pressed_ = 0;
    // The source is borrowed, not owned; its destructor calls DetachFace on every control that
    // still points to it.
    faceSource_ = setup.faceSource;
    if (faceSource_) return 1;
    return RenderFace();
}

void SkinControl::SetColors(COLORREF color1, COLORREF color2, COLORREF hiLite1, COLORREF hiLite2)
{
    // Only stores the colours. They have to be set before Create, which renders the face from
    // them; a later change shows only after another render.
    color1_ = color1;
    color2_ = color2;
    hiLite1_ = hiLite1;
    hiLite2_ = hiLite2;
}

void SkinControl::SetTextColors(COLORREF first, COLORREF second, int shadow)
{
    // With a shadow the two colours swap roles. Draw paints shadowColor_ last, so the first colour
    // ends up on top in either case.
    textColor_ = shadow ? second : first;
    shadowColor_ = shadow ? first : second;
    shadow_ = shadow;
}

void SkinControl::DetachFace()
{
    if (!faceSource_) return;
    faceSource_ = nullptr;
    // Works because Create stored this control's own rectangle and style although it borrowed its
    // face.
    RenderFace();
}

void SkinControl::RenderTwoTone(int w, int h)
{
    const int W = 2 * w;
    const double f = style_ == 6 ? 0.2 : 0.0;
    auto lighten = [](COLORREF c, double by) {
        // Moves a channel towards 255 by the given share: 55 with 0.2 becomes 55 + 40 = 95. With
        // 0.0, for styles other than 6, the colour stays as it is.
        auto ch = [by](int v) { return (v + int((255 - v) * by)) % 256; };
        return RGB(ch(GetRValue(c)), ch(GetGValue(c)), ch(GetBValue(c)));
    };
    const COLORREF light = lighten(color2_, f);
    // Equal colours would leave no contrast between the halves, so color1_ is raised three
    // quarters of the way to white: a channel of 55 becomes 205. The member itself changes, so
    // later renders use the raised colour too.
    if (color1_ == color2_) {
        auto raise = [](int v) { return std::min(255, v + int((255 - v) * 0.75)); };
        color1_ = RGB(raise(GetRValue(color2_)), raise(GetGValue(color2_)), raise(GetBValue(color2_)));
    }
    HDC dc = face_.Dc();
    GdiFillRect(dc, RECT{0, 0, W, h}, hiLite2_);
    GdiRectangle(dc, RECT{0, 0, w, h}, kNoColor, hiLite1_);
    face_.GradientFill(RECT{2, 2, w - 2, h / 2}, color1_, light);
    GdiFillRect(face_.Dc(), RECT{2, h / 2, w - 2, h - 2}, color2_);
    GdiRectangle(face_.Dc(), RECT{w, 0, W, h}, kNoColor, hiLite1_);
    // The pressed half swaps the gradient's ends and fills its lower part with color1_ instead of
    // color2_.
    face_.GradientFill(RECT{w + 2, 2, W - 2, h / 2}, light, color1_);
    GdiFillRect(face_.Dc(), RECT{w + 2, h / 2, W - 2, h - 2}, color1_);
}

int SkinControl::RenderFace()
{
    // One picture holds both states side by side: the released face in columns 0 to w, the pressed
    // one in w to 2w. Draw picks a half by its source offset, so each style has to fill both.
    const int w = rect_.right - rect_.left, h = rect_.bottom - rect_.top, W = 2 * w;
    // Dropped first, so that no old face remains to be drawn if the new picture cannot be created.
    keyedFace_.Release();
    // A picture of its own pixels needs no screen context (asking for one is a request to Wine's server).
    if (!face_.CreateSized(nullptr, W, h, 0, 1, 1)) return 1;
    HDC dc = face_.Dc();
    switch (style_) {
    case 0:
    case 8:
        face_.GradientRoundRect(RECT{0, 0, w, h}, hiLite1_, 5, 5, color1_, color2_);
        // An inner gradient with the colours reversed ends at five sixths of the height, row 50 of
        // 60. In the pressed half it starts and ends one row lower.
        face_.GradientRoundRect(RECT{2, 2, w - 1, int(h * 5.0 / 6.0)}, kNoColor, 2, 2, color2_, color1_);
        face_.GradientRoundRect(RECT{w, 0, W, h}, hiLite1_, 5, 5, color1_, color2_);
        face_.GradientRoundRect(RECT{w + 2, 3, W - 1, int(h * 5.0 / 6.0) + 1}, kNoColor, 2, 2, color2_, color1_);
        break;
    case 1:
        GdiRectangle(dc, RECT{0, 0, w, h}, color1_, hiLite1_);
        GdiRectangle(dc, RECT{w, 0, W, h}, color2_, hiLite1_);
        break;
    case 2:
        // The pressed half is the same gradient with its two colours exchanged.
        face_.GradientFill(RECT{0, 0, w, h}, color1_, color2_);
        GdiRectangle(face_.Dc(), RECT{0, 0, w, h}, kNoColor, hiLite1_);
        face_.GradientFill(RECT{w, 0, W, h}, color2_, color1_);
        GdiRectangle(face_.Dc(), RECT{w, 0, W, h}, kNoColor, hiLite1_);
        break;
    case 3:
        face_.GradientRoundRect(RECT{0, 0, w, h}, hiLite1_, 5, 5, color1_, color2_);
        face_.GradientRoundRect(RECT{w, 0, W, h}, hiLite1_, 5, 5, color2_, color1_);
        break;
    case 4: {
        // Corners of half the height round the ends off. d reserves one pixel for a hiLite2_ shape
        // that shows at the left and bottom of the released half; a hiLite2_ equal to the key
        // colour switches it off.
        const int d = hiLite2_ != kKeyColor ? 1 : 0, r = h / 2;
        if (d) GdiRoundRect(dc, RECT{0, d, w - d, h}, hiLite2_, hiLite2_, r, r);
        face_.GradientRoundRect(RECT{d, 0, w, h - d}, hiLite1_, r, r, color1_, color2_);
        face_.GradientRoundRect(RECT{w + d, 0, W, h - d}, hiLite1_, r, r, color2_, color1_);
        break;
    }
    case 5:
        for (int half = 0; half < 2; ++half) {
            // Each layer covers part of the one before, so their order matters. hiLite2_ stays
            // visible as a single row above color2_, and o moves the inner layers' tops down one
            // row in the pressed half.
            const int x = half * w, o = half;
            GdiRoundRect(dc, RECT{x, 0, x + w, h}, color1_, color1_, 8, 8);
            GdiRoundRect(dc, RECT{x + 3, 3 + o, x + w - 3, h - 3}, hiLite2_, hiLite2_, 4, 4);
            GdiRoundRect(dc, RECT{x + 3, 4 + o, x + w - 3, h - 3}, color2_, color2_, 4, 4);
            GdiRoundRect(dc, RECT{x + 3, 4 + o, x + w - 3, 2 * h / 3 + o}, hiLite1_, hiLite1_, 2, 2);
        }
        break;
    default:
        RenderTwoTone(w, h);
        break;
    }
    // Has to come after the switch, as it works from the finished picture; Draw paints from
    // keyedFace_, not from face_.
    keyedFace_.Prepare(face_, kKeyColor);
    return 1;
}

int SkinControl::Draw(HFONT font, HDC dc, const wchar_t* text, const wchar_t* second, HFONT secondFont)
{
    const SkinControl* owner = faceSource_ ? faceSource_ : this;
    const int w = rect_.right - rect_.left, h = rect_.bottom - rect_.top;
    // The pressed half is looked up at this control's own width, so a borrowed face fits only when
    // its owner has the same width.
    owner->keyedFace_.Draw(dc, rect_.left, rect_.top, w, h, pressed_ ? w : 0, 0);
    const wchar_t* shown = text ? text : label_;
    if (!shown) return 1;
    const HGDIOBJ labelFont = font ? HGDIOBJ(font) : GetStockObject(DEFAULT_GUI_FONT);
    const HGDIOBJ raisedFont = secondFont ? HGDIOBJ(secondFont) : GetStockObject(DEFAULT_GUI_FONT);
    // The label's font is selected before DrawableText gets the DC, and the second font likewise
    // before its text. The font found here is put back at the end.
    HGDIOBJ oldFont = SelectObject(dc, labelFont);
    const std::wstring label = DrawableText(dc, shown);
    const bool hasSecond = second && *second;
    SelectObject(dc, raisedFont);
    const std::wstring raised = hasSecond ? DrawableText(dc, second) : std::wstring();
    // A label wider than its key is drawn smaller, both parts alike, so that it keeps off its neighbours.
    HFONT fitted[2] = {};
    SIZE t = {}, s = {};
    // Leaves two design pixels free on each side of the key.
    const int room = w - 2 * CeScaleDesign(2);
    for (int tries = 0; tries < 4; ++tries) {
        SelectObject(dc, fitted[0] ? HGDIOBJ(fitted[0]) : labelFont);
        GetTextExtentPoint32W(dc, label.c_str(), int(label.size()), &t);
        s = SIZE{};
        if (hasSecond) {
            SelectObject(dc, fitted[1] ? HGDIOBJ(fitted[1]) : raisedFont);
            GetTextExtentPoint32W(dc, raised.c_str(), int(raised.size()), &s);
        }
        // Both parts must fit together. With room 40 and a width of 50, the next fonts are asked
        // for at 36 to 50 of the present size.
        const int wide = t.cx + s.cx;
        // A key no wider than its two margins has no room to fit into, so its text keeps the given
        // fonts.
        if (wide <= room || room <= 0) break;
        // Each try shrinks at least a tenth, as hinted text narrows less than its height.
        HFONT smaller[2] = {ScaledFont(HFONT(fitted[0] ? HGDIOBJ(fitted[0]) : labelFont), room * 9 / 10, wide),
                            hasSecond ? ScaledFont(HFONT(fitted[1] ? HGDIOBJ(fitted[1]) : raisedFont), room * 9 / 10, wide)
                                      : nullptr};
        if (!smaller[0]) break;
        for (int i = 0; i < 2; ++i) {
            if (fitted[i]) DeleteObject(fitted[i]);
            fitted[i] = smaller[i];
        }
    }
    const HGDIOBJ labelDrawn = fitted[0] ? HGDIOBJ(fitted[0]) : labelFont;
    const HGDIOBJ raisedDrawn = fitted[1] ? HGDIOBJ(fitted[1]) : raisedFont;
    // Label and second part are centred as one line, the second starting where the label ends.
    const int x = rect_.left + (w - t.cx - s.cx) / 2;
    const int y = rect_.top + (h - t.cy) / 2 + (pressed_ ? 1 : 0);
    RECT tb = {x, y, x + t.cx, y + t.cy};
    RECT sb = {};
    if (hasSecond) {
        // The second part's bottom sits a third of the label's height above the label's bottom.
        // With both 24 high it spans -8 to 16 from the label's top, and the shift of 8 - 4 = 4
        // centres the pair again.
        sb = RECT{x + t.cx, tb.bottom - t.cy / 3 - s.cy, x + t.cx + s.cx, tb.bottom - t.cy / 3};
        const int shift = s.cy / 3 - t.cy / 6;
        OffsetRect(&tb, 0, shift);
        OffsetRect(&sb, 0, shift);
    }
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    // Without a shadow there is one pass in textColor_. With one, a second pass in shadowColor_
    // follows, one pixel right and up, over the first.
    for (int pass = 0; pass < (shadow_ ? 2 : 1); ++pass) {
        SetTextColor(dc, pass ? shadowColor_ : textColor_);
        SelectObject(dc, labelDrawn);
        DrawTextW(dc, label.c_str(), int(label.size()), &tb, DT_SINGLELINE | DT_NOCLIP);
        if (hasSecond) {
            SelectObject(dc, raisedDrawn);
            DrawTextW(dc, raised.c_str(), int(raised.size()), &sb, DT_SINGLELINE | DT_NOCLIP);
        }
        OffsetRect(&tb, 1, -1);
        OffsetRect(&sb, 1, -1);
    }
    SetBkMode(dc, oldMode);
    // The DC has to let go of a fitted font before the loop below deletes it.
    SelectObject(dc, oldFont);
    for (HFONT f : fitted)
        if (f) DeleteObject(f);
    return 1;
}

void SkinControl::Invalidate()
{
    // FALSE leaves the background unerased. A control without an owner changes its state but
    // requests no repaint.
    if (owner_) InvalidateRect(owner_, &rect_, FALSE);
}

int SkinControl::OnMouseDown(POINT p)
{
    if (!PtInRect(&rect_, p)) return 0;
    pressed_ = 1;
    Invalidate();
    return 1;
}

int SkinControl::OnMouseUp(POINT p)
{
    // A release counts only while the press is still held; OnMouseMove ends it as soon as the
    // stylus leaves the control.
    if (!pressed_) return 0;
    pressed_ = 0;
    Invalidate();
    if (!PtInRect(&rect_, p)) return 0;
    // Posted, not sent, so the owner handles the message after this call has returned.
    if (owner_) PostMessageW(owner_, message_, wParam_, 0);
    return 1;
}

int SkinControl::OnMouseMove(POINT p)
{
    // Sliding off cancels the press for good: moving back does not set it again, and lifting the
    // stylus then posts nothing.
    if (!pressed_ || PtInRect(&rect_, p)) return 0;
    pressed_ = 0;
    Invalidate();
    return 1;
}
