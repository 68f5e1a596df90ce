// The "General" page of a folder's property sheet (or of the device, for "\"): name, type, location, the
// totals of everything below it counted while the page is open, attributes (three-state: all, none or some
// of the items have it) and the share of its volume it occupies. The count runs on the user-interface thread
// inside the first timer tick, with messages pumped between items; OK and Cancel wait for it.
#pragma once
#include "explorer/dialogs/PropertyGeneralPage.h"
#include "explorer/panels/FSStats.h"

constexpr UINT_PTR kFolderTotalsTimer = 7084;

class CDlg_Prop_Folder_General : public CDlg_Prop_General, public CFSStatsCallback {
public:
    CDlg_Prop_Folder_General();

    // The folder's path; "\" shows the device. Before the sheet runs.
    void SetPath(const wchar_t* path);
    BOOL IsDevicePage() const { return m_bDevice; }
    BOOL IsCounting() const { return m_bCounting; }

    void OnStatsProgress(const FSSTATS& stats) override;
    void OnStatsDone() override;

    // Escape ends the count and the sheet.
    void OnCancel() override;

protected:
    const std::vector<PropertyRow>& GetRows() const override;
    CString GetSubtitle() const override;
    POINT GetIconPosition() const override { return {3, 33}; }
    void FillPage() override;
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR id) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void UpdateTotals();

    UINT_PTR m_nTimer = 0;
    DWORD m_dwLastUpdate = 0;
    CFSStats m_collector;
    FSSTATS m_stats{};
    BOOL m_bDevice = FALSE;
    BOOL m_bCounting = FALSE;
};
