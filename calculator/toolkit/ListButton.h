// A skinned key that drops a list of entries under itself; a pick posts (message, index, 0) to the notify window.
#pragma once
#include "platform/wince/ScreenMetrics.h"
#include "SkinButton.h"

#include <string>
#include <vector>

class ListButton : public SkinButton {
public:
    ListButton();
    ~ListButton() override;

    // listHeight in pixels. 0 when the button file lacks one of the key's entries (the key still takes taps).
    int Create(int x, int y, const wchar_t* name, HWND owner, HWND notify, UINT message, int listHeight);
    int OnMouseDown(POINT p) override;
    int OnMouseUp(POINT p) override;
    int OnMouseMove(POINT) override { return 0; }

    void ResetContent() { entries_.clear(); selection_ = -1; }
    int AddString(const std::wstring& text);
    int InsertString(int index, const std::wstring& text);
    int DeleteString(int index);
    int GetCount() const { return int(entries_.size()); }
    // -1 selects nothing; indexes past the end are refused.
    int SetCurSel(int index);
    int GetCurSel() const { return selection_; }
    const std::wstring& GetText(int index) const { return entries_[size_t(index)]; }

    // Runs the drop-down list modally; the chosen index, or -1 when dismissed.
    int RunList();
    // The drop-down list's size in pixels for the entries it holds (before the screen's edges cut it).
    SIZE ListSize() const;
    static int ItemHeight() { return CeScaleDesign(16); }

private:
    static constexpr int kEmptyListSize = 20;

    static LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    std::vector<std::wstring> entries_;
    int selection_;
    int listHeight_;
    HWND notifyWindow_;
    UINT pickMessage_;
    HFONT font_;
};
