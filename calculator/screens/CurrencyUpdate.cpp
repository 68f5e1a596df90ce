// The rates file update: download, check, reload, and the settings' address and date.
#include "CurrencyUpdate.h"

// Runs one rates download at a time. Start sets kRunning, the owner then hands its progress
// messages to OnProgress, and a final code or Close leaves kSucceeded or kFailed. Success goes
// through Complete, which changes the shared converter and settings. The content check and size
// limit are set here so that they apply from the first download on.
CurrencyUpdate::CurrencyUpdate(CurrencyConverter& converter, Settings& settings)
    : converter_(converter), settings_(settings), state_(kIdle), received_(0)
{
    client_.SetContentCheck(IsRatesFile, nullptr);
    client_.SetSizeLimit(CurrencyConverter::kMaxRatesFileBytes);
}

bool CurrencyUpdate::IsRatesFile(const wchar_t* path, bool lengthStated, void*)
{
    return lengthStated ? CurrencyConverter::IsRatesFile(path) : CurrencyConverter::IsWholeRatesFile(path);
}

int CurrencyUpdate::Start(HWND window, UINT message)
{
    if (state_ == kRunning)
        return 0;
    client_.Init(window, message);
    std::wstring target = converter_.RatesPath();
    if (!client_.Download(settings_.downloadAddress.c_str(), target.c_str()))
        return 0;
    received_ = 0;
    state_ = kRunning;
    return 1;
}

CurrencyUpdate::State CurrencyUpdate::OnProgress(WPARAM code, LPARAM value)
{
    // Codes that arrive after the end are ignored, so a late completion following Close cannot
    // reload the rates a second time.
    if (state_ != kRunning)
        return state_;
    switch (code) {
    case kHttpBlockWritten:
        received_ += DWORD(value);
        break;
    case kHttpComplete:
        Complete();
        break;
    case kHttpNoAnswer:
    case kHttpBodyFailed:
        state_ = kFailed;
        break;
    default:
        break;
    }
    return state_;
}

void CurrencyUpdate::Close()
{
    const bool replaced = client_.Close();
    if (state_ != kRunning)
        return;
    if (replaced)
        Complete();
    else
        state_ = kFailed;
}

void CurrencyUpdate::Complete()
{
    // The reload comes first because AdoptFileAddress asks the converter for the address named in
    // the file it has loaded.
    converter_.LoadCurrencies();
    AdoptFileAddress(converter_, settings_);
    GetLocalTime(&settings_.downloadDate);
    state_ = kSucceeded;
}

void CurrencyUpdate::AdoptFileAddress(CurrencyConverter& converter, Settings& settings)
{
    if (!converter.HasFileDownloadAddress())
        return;
    wchar_t address[IniDocument::kMaxTextLength + 1];
    if (converter.GetDownloadAddress(address))
        settings.downloadAddress = address;
}
