// The main keypad at the bottom of the main dialog (layout group "Main"), drawn through a back buffer.
#pragma once
#include "KeypadPanel.h"
#include "Surface.h"
#include "platform/classlib/CDialog.h"

class SkinBitmap;

class MainKeypadWindow : public CDialog {
public:
    explicit MainKeypadWindow(SkinBitmap* background);

    BOOL OnInitDialog() override;
    // No controls: every key goes on to the main dialog.
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }
    int LoadKeys();
    KeypadPanel& Panel() { return panel_; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(HDC dc, const RECT& paintRect);

    int repaintAll_;
    KeypadPanel panel_;
    SkinBitmap* background_;
    Surface backBuffer_;
};
