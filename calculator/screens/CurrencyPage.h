// The Currency page of the options: the exchange rates, the automatic download at start-up and a
// download at once with a progress bar.
#pragma once
#include "CurrencyUpdate.h"
#include "OptionsPage.h"

class CurrencyPage : public OptionsPage {
public:
    static constexpr UINT kProgressMessage = WM_USER + 260;
    static constexpr UINT_PTR kStatusTimer = 1324;
    static constexpr UINT kStatusMs = 2500;

    CurrencyPage();
    ~CurrencyPage() override;

    // The bar's position for a byte count: a hundredth of a percent per 13.79 bytes, at most 100.
    static int ProgressPosition(long long received);

protected:
    BOOL OnInitDialog() override;
    BOOL OnControl(int id, int code) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void OnSize(UINT type, int cx, int cy) override;
    // The list takes the page's height: the page never scrolls.
    int ContentBottom() const override { return 0; }

private:
    void FillRateList();
    void ShowLastUpdate();
    void OnUpdateNow();
    void OnProgress(WPARAM code, LPARAM bytes);
    void EndStatus(unsigned string);

    CurrencyUpdate update_;
    long long received_;
};
