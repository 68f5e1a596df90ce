// The calculator key: a skinned control whose group, code and colours come from the skin's button file.
#pragma once
#include "IniDocument.h"
#include "SkinControl.h"

#include <string>

class SkinButton : public SkinControl {
public:
    static constexpr int kGridKinds = 10;
    static constexpr int kColorSets = 6;
    static constexpr int kLabelSize = 20;
    static constexpr int kSecondLabelSize = 4;

    SkinButton();
    ~SkinButton() override;

    // Posts (message, key group, key code) to the notify window on a release inside the key.
    int OnMouseUp(POINT p) override;

    // 0 when the button file lacks one of the key's entries (the key then has no picture).
    int Create(const RECT& r, const wchar_t* name, HWND owner, HWND notify, UINT message, int gridKind, int share);
    int LoadSkin(const wchar_t* name);
    // Draws when the key meets the clip and (unless forced) its pressed state changed since the last draw.
    void Draw(HDC dc, const RECT& clip, int force);

    int KeyGroup() const { return keyGroup_; }
    int KeyCode() const { return keyCode_; }
    int ColorSet() const { return colorSet_; }
    int GridKind() const { return gridKind_; }
    const wchar_t* Label() const { return label_; }
    void SetKeyGroup(int group) { keyGroup_ = group; }
    // Size class of the key fonts (0 to 2).
    int SizeClass() const;
    // The key font of the label (filled on the first draw).
    HFONT LabelFont() const;

    void DrawArrow(HDC dc, int direction, COLORREF color);
    void DrawArrowPair(HDC dc, COLORREF color);
    void DrawTriangle(HDC dc, int shadowPass, COLORREF color);

private:
    void DrawGlyphs(HDC dc);

    HWND notify_;
    int keyGroup_;
    int colorSet_;
    int keyCode_;
    int gridKind_;
    wchar_t label_[kLabelSize];
    wchar_t secondLabel_[kSecondLabelSize];
    int ownsSharedFace_;
    int shadowSwitch_;
};

// Keys of one grid kind and colour set share the face of the first keypad key entered here.
extern SkinButton* KeyFaceTable[SkinButton::kGridKinds][SkinButton::kColorSets];
void ClearKeyFaceTable();

// The six key fonts: 2k for labels under three characters of size class k, 2k + 1 for longer ones.
extern HFONT KeyFonts[6];

// The skin's button file, loaded by the main dialog.
IniDocument& ButtonIni();

// The current skin's picture folder, ending in a backslash (set by the main dialog).
std::wstring& SkinFolder();
