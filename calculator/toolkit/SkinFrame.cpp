// Framed boxes of the skinned screens.
#include "SkinFrame.h"

// Renders a box once into its own picture and afterwards puts it on screen by keyed copies. Create
// stores the rectangle and colours, has Render paint the picture from them and then prepares the
// keyed copy, so the three steps must keep this order. Draw takes the copy of the face source when
// there is one, but places it at the frame's own rectangle. The table holds plain pointers, and a
// destroyed frame takes itself out of it.
SkinFrame* FrameFaceTable[SkinFrame::kFaceTableSize] = {};

void ClearFrameFaceTable()
{
    for (SkinFrame*& entry : FrameFaceTable) entry = nullptr;
}

SkinFrame::SkinFrame() : type_(0), fill_(0), gradient_(0), line1_(0), line2_(0), rect_(), faceSource_(nullptr) {}

SkinFrame::~SkinFrame()
{
    for (SkinFrame*& entry : FrameFaceTable)
        if (entry == this) entry = nullptr;
    Release();
}

void SkinFrame::Release()
{
    picture_.Release();
    keyed_.Release();
}

int SkinFrame::Create(const RECT& r, COLORREF fill, COLORREF gradient, COLORREF line1, COLORREF line2, int type,
                      SkinFrame* faceSource)
{
    rect_ = r;
    fill_ = fill;
    gradient_ = gradient;
    line1_ = line1;
    line2_ = line2;
    type_ = type;
    faceSource_ = faceSource;
    Release();
    Render();
    keyed_.Prepare(picture_, kKeyColor);
    return picture_.Dc() != nullptr;
}

void SkinFrame::Render()
{
    const int w = rect_.right - rect_.left, h = rect_.bottom - rect_.top;
    if (!picture_.CreateSized(nullptr, w, h, 0, 1, 1)) return;
    HDC dc = picture_.Dc();
    if (type_ == 1 || type_ == 2) {
        GdiRectangle(dc, RECT{0, 0, w, h}, fill_, line2_);
        GdiRectangle(dc, RECT{1, 1, w - 1, h - 1}, fill_, line1_);
        if (type_ == 2) picture_.GradientFill(RECT{2, 2, w - 2, h - 2}, fill_, gradient_);
        return;
    }
    GdiFillRect(dc, RECT{0, 0, w, h}, fill_);
    auto line = [dc](COLORREF color, const POINT* points) {
        HPEN pen = CreatePen(PS_SOLID, 1, color);
        HGDIOBJ old = SelectObject(dc, pen);
        Polyline(dc, points, 3);
        SelectObject(dc, old);
        DeleteObject(pen);
    };
    const POINT light[3] = {{0, h - 1}, {w - 1, h - 1}, {w - 1, 0}};
    const POINT dark[3] = {{0, h - 1}, {0, 0}, {w - 1, 0}};
    line(line1_, light);
    // Polyline leaves out its end point, so the top right pixel keeps the fill. Both paths start
    // at the bottom left pixel, where the dark line wins by coming second.
    line(line2_, dark);
    GdiFlush();
}

int SkinFrame::Draw(HDC dc)
{
    if (!dc) return 0;
    const KeyedPicture& keyed = faceSource_ ? faceSource_->keyed_ : keyed_;
    if (!keyed.Prepared()) return 1;
    return keyed.Draw(dc, rect_.left, rect_.top, rect_.right - rect_.left, rect_.bottom - rect_.top, 0, 0);
}
