// The currency converter screen: two currencies in two rows, one of them the calculator's display, and the
// Update key that downloads the rates file.
#pragma once
#include "ConverterScreen.h"
#include "CurrencyUpdate.h"
#include "ListButton.h"

#include <string>

class CurrencyConverter;

class CurrencyScreen : public ConverterScreen {
public:
    enum Status { kDownloading = 0, kError = 1, kLastUpdate = 2 };
    static constexpr UINT_PTR kStatusTimer = 1034;
    static constexpr UINT kStatusMs = 4000;

    CurrencyScreen(SkinBitmap* background, const wchar_t* section);
    ~CurrencyScreen() override;

    BOOL OnInitDialog() override;
    // 0 while a download runs; otherwise 1, the status showing whether it started.
    int StartDownload();
    int GetStatus() const { return status_; }

protected:
    void DrawScreen(HDC dc, const RECT& clip) override;
    void OnTapDown(POINT p) override;
    void OnTapUp(POINT p) override;
    void OnTapMove(POINT p) override;
    BOOL OnScreenMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Side {
        wchar_t symbol[6];
        wchar_t name[41];
        wchar_t code[6];
    };

    int LoadSkin();
    void FillLists();
    void RefreshRecentLines();
    void ReadSide(Side& side, int listIndex);
    void OnPick(int fromList, int line);
    void OnProgress(WPARAM code, LPARAM value);
    void SwapInput();
    // The amount in the target currency; "0" for an error word.
    std::wstring Converted(const wchar_t* amount);
    std::wstring StatusLabel();
    void DrawRow(HDC dc, int upper, const Side& side, const wchar_t* value, std::wstring& shown);

    CurrencyConverter& converter_;
    CurrencyUpdate update_;
    SkinFrame statusFrame_;
    SkinFrame upperFrame_;
    SkinFrame upperInputFrame_;
    SkinFrame lowerInputFrame_;
    SkinFrame lowerFrame_;
    SkinButton updateButton_;
    ListButton fromList_;
    ListButton toList_;
    Side source_;
    Side target_;
    int inputUpper_;
    int status_;
    int updateTookTap_;
    RECT upperRow_;
    RECT lowerRow_;
};
