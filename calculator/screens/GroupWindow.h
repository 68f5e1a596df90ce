// One keypad group in the middle band of the main dialog; plays the slide when the group is switched to.
#pragma once
#include "KeypadPanel.h"
#include "Surface.h"
#include "platform/classlib/CDialog.h"

#include <string>

class SkinBitmap;

class GroupWindow : public CDialog {
public:
    explicit GroupWindow(SkinBitmap* background);

    BOOL OnInitDialog() override;
    // No controls: every key goes on to the main dialog.
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }
    // Keeps the name (when given) and lays the keys out for it.
    int LoadKeys(const wchar_t* group);
    KeypadPanel& Panel() { return panel_; }
    const std::wstring& GroupName() const { return group_; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(HDC dc, const RECT& paintRect);

    KeypadPanel panel_;
    int repaintAll_;
    SkinBitmap* background_;
    Surface picture_;
    std::wstring group_;
};

// Brings a keypad window's picture up to date: all of it (background and keys) when repaintAll is set or the
// picture is new, else only the keys whose state changed, so that an exposed window is copied from it. Clears
// repaintAll and gives the client rectangle; 0 when no picture can be made.
int UpdateKeypadPicture(HWND window, HDC dc, KeypadPanel& panel, SkinBitmap* background, int* repaintAll,
                        Surface* picture, RECT* client);

// Stylus messages of a keypad window to its panel, and WM_KEYPAD_REPOST on to the parent; TRUE when taken.
BOOL RouteKeypadMessage(HWND window, KeypadPanel& panel, UINT message, WPARAM wParam, LPARAM lParam);
