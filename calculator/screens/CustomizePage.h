// The Customize page of the options: the three custom keypad groups, with a live preview of the chosen
// group under the page's controls. Every edit goes into the settings at once.
#pragma once
#include "KeypadPanel.h"
#include "OptionsPage.h"

class CustomizePage : public OptionsPage {
public:
    static constexpr int kPreviewId = 1090;  // the hidden window the preview's keys are laid out in

    CustomizePage();
    ~CustomizePage() override;

    // Whether a custom group was edited (or a swap armed): the keypads are rebuilt after OK.
    bool Edited() const { return edited_; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnControl(int id, int code) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    int ContentBottom() const override;
    void OnScrolled(int dy) override;

private:
    int Group();
    void CreatePreview(int group);
    void DestroyPreview();
    void FillKeyList();
    void OnGroupChanged();
    void OnCountChanged();
    void OnAdd();
    void OnAddGroup();
    void SelectKeyAt(POINT p);
    void SwapKeys(int a, int b);
    void Paint(HDC dc);
    void DescribePreview();
    RECT PreviewRect() const;

    HWND preview_;
    KeypadPanel panel_;
    int swapArmed_;
    bool edited_;
    int count_;
    int slot_;
    POINT origin_;  // where the preview's keypad is painted and hit-tested, in page coordinates
};
