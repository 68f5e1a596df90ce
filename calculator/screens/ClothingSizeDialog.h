// The clothing size dialog: a clothing type and its size in four systems, each list following the others.
#pragma once
#include "platform/classlib/CDialog.h"
#include "platform/classlib/CFont.h"

class ClothingSizeDialog : public CDialog {
public:
    explicit ClothingSizeDialog(CWnd* parent);

    BOOL OnInitDialog() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The layout of the screen's shape again (the screen turned).
    void OnSize(UINT type, int cx, int cy) override;

private:
    void PlaceControls();
    void FillSizes();
    void SyncSizes(int list);

    CFont designFont_;  // the template's font at the design dpi, where that is not the screen's
};
