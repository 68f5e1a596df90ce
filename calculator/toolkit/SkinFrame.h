// A framed box drawn from skin colours, rendered once and put on screen by keyed copies.
#pragma once
#include "KeyedPicture.h"
#include "Surface.h"

class SkinFrame {
public:
    static constexpr int kFaceTableSize = 6;

    SkinFrame();
    virtual ~SkinFrame();
    SkinFrame(const SkinFrame&) = delete;
    SkinFrame& operator=(const SkinFrame&) = delete;

    // Type 1 two-line border, 2 the same over a gradient, anything else a flat box with light and dark edges.
    int Create(const RECT& r, COLORREF fill, COLORREF gradient, COLORREF line1, COLORREF line2, int type,
               SkinFrame* faceSource);
    int Draw(HDC dc);
    void Release();
    const Surface& Picture() const { return picture_; }

private:
    void Render();

    Surface picture_;
    KeyedPicture keyed_;  // the picture, drawn without its key colour
    int type_;
    COLORREF fill_;
    COLORREF gradient_;
    COLORREF line1_;
    COLORREF line2_;
    RECT rect_;
    SkinFrame* faceSource_;
};

// Frames of the same look share the picture of the first one entered here; emptied with the screen windows.
// 0 the value boxes, 1 category and status frames, 2 and 3 the tip screen's frames.
extern SkinFrame* FrameFaceTable[SkinFrame::kFaceTableSize];
void ClearFrameFaceTable();
