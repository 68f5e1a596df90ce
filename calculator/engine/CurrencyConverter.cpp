// The currency converter: table, rates file, recent list and conversion.
#include "CurrencyConverter.h"

#include "CurrencyTable.h"
#include "NumberText.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <string>

#include <windows.h>

namespace {

const wchar_t kRatesFile[] = L"Currency\\Currency.ini";
const wchar_t kDefaultDownload[] = L"http://www.zantrel.example/currency.ini";
// These are table indices, not list indices, and FillBuiltIn puts them back on every load that
// refills the table.
const int kDefaultRecent[CurrencyConverter::kRecentCount] = {0, 1, 12, 31};  // USD, EUR, CAD, GHC
const int kMantissaLength = 11;

// Only the text is lowered, so the prefix must be given in lower case. A text shorter than the
// prefix fails at its terminator, so nothing past its end is read.
bool HasPrefixNoCase(const wchar_t* text, const wchar_t* prefix)
{
    for (; *prefix; ++text, ++prefix)
        if (std::towlower(*text) != *prefix)
            return false;
    return true;
}

// Only web addresses with something after the scheme are taken from the file.
bool IsWebAddress(const wchar_t* text)
{
    for (const wchar_t* scheme : {L"http://", L"https://"})
        if (HasPrefixNoCase(text, scheme) && text[std::wcslen(scheme)] != 0)
            return true;
    return false;
}

}  // namespace

CurrencyConverter::CurrencyConverter()
    : util_(GetStringUtil()), slots_(), resultText_(L"0"), recent_(), listCount_(0), target_(0), source_(0),
      amount_(0), result_(0), folder_(), download_(), rates_(kRatesPairLimit), fileAddress_(false)
{
    util_->Copy(download_, kDefaultDownload);
}

int CurrencyConverter::SetAppFolder(const wchar_t* folder)
{
    if (!folder || util_->Length(folder) > kMaxFolderLength)
        return 0;
    return util_->Copy(folder_, folder);
}

std::wstring CurrencyConverter::RatesPath() const
{
    std::wstring path = folder_;
    // The folder may be given with or without its closing backslash. While no folder is set, the
    // path starts at the root of the current drive.
    if (path.empty() || path.back() != L'\\')
        path += L'\\';
    return path + kRatesFile;
}

// A rate of the file is used only when its value is wholly a number within the bounds.
bool CurrencyConverter::ReadRate(IniDocument& file, const wchar_t* code, double* rate)
{
    wchar_t text[IniDocument::kMaxTextLength + 1];
    double value = 0;
    // The lower bound is above zero, so no rate taken from the file can make Convert divide by
    // zero. On refusal the caller's rate stays untouched.
    if (!file.GetString(L"Conversions", code, text, L"") || !ReadWholeDecimal(text, &value) || value < kMinRate ||
        value > kMaxRate)
        return false;
    *rate = value;
    return true;
}

// A loaded document with at least one rate that would be used.
bool CurrencyConverter::HasUsableRate(IniDocument& file)
{
    double rate = 0;
    for (int i = 0; i < kBuiltInCurrencyCount; ++i)
        if (ReadRate(file, kBuiltInCurrencies[i].code, &rate))
            return true;
    return false;
}

int CurrencyConverter::LoadCurrencies()
{
    int read = rates_.Load(RatesPath().c_str()) && rates_.FindSection(L"Conversions") >= 0;
    // A failed reload ends here and keeps the rates in use; only a first load goes on to the
    // built-in table.
    if (!read && listCount_ != 0)
        return 0;
    // Filling comes before reading, so a currency the file leaves out gets its built-in rate and
    // not one from an earlier load. It also drops what PushRecent added.
    FillBuiltIn();
    if (read) {
        ReadRates();
        ReadDownloadAddress();
    }
    rates_.Clear();
    return read;
}

bool CurrencyConverter::IsRatesFile(const wchar_t* path)
{
    // A document of its own keeps this check apart from any converter's loaded table.
    IniDocument file(kRatesPairLimit);
    return file.Load(path) && file.FindSection(L"Conversions") >= 0 && HasUsableRate(file);
}

bool CurrencyConverter::IsWholeRatesFile(const wchar_t* path)
{
    if (!IsRatesFile(path))
        return false;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size = {}, last = {};
    char end = 0;
    DWORD read = 0;
    const bool sized = GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= kMaxRatesFileBytes;
    last.QuadPart = size.QuadPart - 1;
    // The last byte alone is read: in a file of 100 bytes, the one at offset 99. A size out of
    // bounds stops the chain before the seek, and the outcome is kept so that the handle is closed
    // either way.
    const bool ended = sized && SetFilePointerEx(file, last, nullptr, FILE_BEGIN) &&
                       ReadFile(file, &end, 1, &read, nullptr) && read == 1 && end == '\n';
    CloseHandle(file);
    return ended;
}

void CurrencyConverter::FillBuiltIn()
{
    // Slots past the built-in currencies stay empty, with null texts and a zero rate; TableIndex
    // never leads to them.
    for (int i = 0; i < kSlotCount; ++i)
        slots_[i] = CurrencyEntry();
    for (int i = 0; i < kBuiltInCurrencyCount; ++i) {
        const BuiltInCurrency& c = kBuiltInCurrencies[i];
        slots_[i] = CurrencyEntry{c.symbol, c.name, c.code, c.rate};
    }
    for (int i = 0; i < kRecentCount; ++i)
        recent_[i] = kDefaultRecent[i];
    util_->Copy(download_, kDefaultDownload);
    fileAddress_ = false;
    // A count other than zero marks the table as loaded, which LoadCurrencies, Convert and the
    // index checks rely on.
    listCount_ = kListCount;
}

void CurrencyConverter::ReadRates()
{
    for (int i = 0; i < kBuiltInCurrencyCount; ++i) {
        double rate = 0;
        // The codes come from the slots, so FillBuiltIn must have run first.
        if (ReadRate(rates_, slots_[i].code, &rate))
            slots_[i].rate = rate;
    }
}

void CurrencyConverter::ReadDownloadAddress()
{
    wchar_t address[IniDocument::kMaxTextLength + 1];
    if (rates_.GetString(L"Init", L"Download", address, L"") && IsWebAddress(address)) {
        util_->Copy(download_, address);
        fileAddress_ = true;
    }
}

int CurrencyConverter::TableIndex(int listIndex) const
{
    if (listIndex < 0 || listIndex >= listCount_ || listIndex == kSeparator)
        return -1;
    // With the default recent list, index 2 gives table index 12; index 5 gives 0 and index 87
    // gives 82, the last currency.
    return listIndex < kSeparator ? recent_[listIndex] : listIndex - kSeparator - 1;
}

int CurrencyConverter::GetEntry(int listIndex, wchar_t* code, wchar_t* name, wchar_t* symbol)
{
    if (!code || !name || !symbol || listIndex < 0 || listIndex >= listCount_)
        return 0;
    int table = TableIndex(listIndex);
    // The range was checked above, so only the separator gets here.
    if (table < 0) {
        util_->Clear(code);
        util_->Clear(name);
        return util_->Copy(symbol, slots_[0].symbol);
    }
    const CurrencyEntry& e = slots_[table];
    util_->Copy(code, e.code);
    util_->Copy(name, e.name);
    return util_->Copy(symbol, e.symbol);
}

int CurrencyConverter::GetRateText(int listIndex, wchar_t* text)
{
    if (!text || listIndex < 0 || listIndex >= listCount_)
        return 0;
    int table = TableIndex(listIndex);
    if (table < 0)
        return util_->Clear(text);
    return std::swprintf(text, kTextSize, L"%f", slots_[table].rate) > 0 ? 1 : 0;
}

// Selecting doesn't convert: the result stays as it was until the next SetAmount. The choice is
// kept as a table index, so it still names the same currency after PushRecent shifts the list.
int CurrencyConverter::Select(int listIndex, int remember, int* tableIndex)
{
    int table = TableIndex(listIndex);
    if (table < 0)
        return 0;
    *tableIndex = table;
    if (remember)
        PushRecent(table);
    return 1;
}

int CurrencyConverter::SelectSourceCurrency(int listIndex, int remember)
{
    return Select(listIndex, remember, &source_);
}

int CurrencyConverter::SelectTargetCurrency(int listIndex, int remember)
{
    return Select(listIndex, remember, &target_);
}

int CurrencyConverter::SetAmount(const wchar_t* text)
{
    if (!text)
        return 0;
    amount_ = util_->TextToDouble(text);
    Convert();
    return 1;
}

void CurrencyConverter::Convert()
{
    // Before the first load every rate is zero and the division would have no meaning.
    if (listCount_ == 0)
        return;
    // The amount goes through US dollars: 10 units at 1.5 dollars, turned into units of 0.5
    // dollars, give 30.
    result_ = slots_[source_].rate / slots_[target_].rate * amount_;
    // Neither word contains an "e", so GetResultText doesn't mistake part of it for an exponent.
    if (std::isinf(result_))
        util_->Copy(resultText_, result_ < 0 ? L"-infinity" : L"infinity");
    else
        util_->DoubleToText(resultText_, result_, 15);
}

int CurrencyConverter::GetResultText(wchar_t* text, int part)
{
    if (!text)
        return 0;
    const wchar_t* e = resultText_[0] ? std::wcschr(resultText_ + 1, L'e') : nullptr;
    if (part == 0 || (part == 1 && !e))
        return util_->Copy(text, resultText_);
    if (part == 1) {
        int length = int(e - resultText_);
        // The mantissa is cut, not rounded: "1.23456789012345" becomes "1.234567890". If the cut
        // falls right after the decimal point, the point goes too.
        util_->Left(text, resultText_, length < kMantissaLength ? length : kMantissaLength);
        if (length > kMantissaLength && util_->LastChar(text) == L'.')
            text[kMantissaLength - 1] = 0;
        return 1;
    }
    if (part == 2) {
        if (!e)
            return util_->Clear(text);
        // This counts on an exponent of a sign and three digits: "e+020" gives "020", while
        // "e-020" keeps its minus as "-020".
        const wchar_t* tail = resultText_ + util_->Length(resultText_) - 4;
        return util_->Copy(text, *tail == L'+' ? tail + 1 : tail);
    }
    return 1;
}

int CurrencyConverter::PushRecent(int tableIndex)
{
    if (tableIndex < 0 || tableIndex >= kBuiltInCurrencyCount)
        return 0;
    // A currency already listed keeps its place; it isn't moved to the front.
    for (int i = 0; i < kRecentCount; ++i)
        if (recent_[i] == tableIndex)
            return 0;
    // Shifting from the end keeps each entry until it is copied: adding 7 to 0, 1, 12, 31 gives 7,
    // 0, 1, 12.
    for (int i = kRecentCount - 1; i > 0; --i)
        recent_[i] = recent_[i - 1];
    recent_[0] = tableIndex;
    return 1;
}

int CurrencyConverter::GetDownloadAddress(wchar_t* text)
{
    return util_->Copy(text, download_);
}
