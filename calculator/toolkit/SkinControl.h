// The skinned control: a rectangle on its owner window with a pre-rendered normal and pressed face and a label.
// Not a window: the owner forwards its stylus messages and its paint.
#pragma once
#include "KeyedPicture.h"
#include "Surface.h"

#include <windows.h>

class SkinControl;

struct SkinControlSetup {
    RECT rect;
    const wchar_t* label;
    HWND owner;
    UINT message;
    WPARAM wParam;
    COLORREF unused;
    int style;
    SkinControl* faceSource;
};

class SkinControl {
public:
    SkinControl();
    virtual ~SkinControl();
    SkinControl(const SkinControl&) = delete;
    SkinControl& operator=(const SkinControl&) = delete;

    // Mouse operations take owner-window coordinates and give 1 when they acted.
    virtual int OnMouseDown(POINT p);
    virtual int OnMouseUp(POINT p);
    virtual int OnMouseMove(POINT p);

    // 0 for a missing or empty label; with a face source 1, else the result of RenderFace.
    int Create(const SkinControlSetup& setup);
    void SetColors(COLORREF color1, COLORREF color2, COLORREF hiLite1, COLORREF hiLite2);
    void SetTextColors(COLORREF first, COLORREF second, int shadow);
    int SetLabel(const wchar_t* text);
    void Release();
    RECT GetRect() const { return rect_; }
    POINT GetPosition() const { return POINT{rect_.left, rect_.top}; }
    int RenderFace();
    // Draws the face half of the pressed state and the label (own label when text is null), a second text raised.
    int Draw(HFONT font, HDC dc, const wchar_t* text, const wchar_t* second, HFONT secondFont);

    int IsPressed() const { return pressed_; }
    int Style() const { return style_; }
    COLORREF TextColor() const { return textColor_; }
    COLORREF ShadowColor() const { return shadowColor_; }
    int Shadow() const { return shadow_; }
    COLORREF Color1() const { return color1_; }
    const Surface& Face() const { return face_; }
    SkinControl* FaceSource() const { return faceSource_; }
    // Drops the face source (its owner is going away) and renders an own face.
    void DetachFace();

protected:
    void Invalidate();
    void RenderTwoTone(int w, int h);

    wchar_t* label_;
    int drawnPressed_;
    SkinControl* faceSource_;
    Surface face_;
    KeyedPicture keyedFace_;  // the face, drawn without its key colour
    int style_;
    int pressed_;
    COLORREF textColor_;
    COLORREF shadowColor_;
    int shadow_;
    UINT message_;
    HWND owner_;
    WPARAM wParam_;
    RECT rect_;
    COLORREF color1_, color2_, hiLite1_, hiLite2_;
};
