// An INI file of 8-bit text read into memory once and answered by typed lookups.
#include "IniDocument.h"

#include "InputLog.h"

#include <windows.h>

#include <cwchar>
#include <memory>
#include <new>

namespace {

// The document allocates and frees its texts itself, so it can be destroyed after the toolbox.
wchar_t* CopyText(const wchar_t* s)
{
    // Gives null when memory runs out. The callers handle that differently: a section stays
    // without a name, a pair is dropped.
    size_t length = std::wcslen(s);
    wchar_t* copy = new (std::nothrow) wchar_t[length + 1];
    if (copy)
        std::wmemcpy(copy, s, length + 1);
    return copy;
}

void FreeText(wchar_t** text)
{
    // delete[] accepts null, so this also works for a section whose name could not be copied.
    // Nulling the caller's pointer keeps a second Clear from freeing the text again.
    delete[] *text;
    *text = nullptr;
}

bool IsLoneCr(const char* token)
{
    // In a file with CR LF line ends, splitting at "\n" turns an empty line into the token "\r".
    // With bare LF ends an empty line gives no token at all, so it can never count towards the end
    // of the document.
    return token[0] == '\r' && token[1] == 0;
}

}  // namespace

// A pair limit of zero or less falls back to kMaxPairs. sections_() zeroes the array, so every
// name starts as null.
IniDocument::IniDocument(int pairLimit)
    : file_(INVALID_HANDLE_VALUE), pairLimit_(pairLimit > 0 ? pairLimit : kMaxPairs), sectionCount_(0), sections_(),
      util_(GetStringUtil()), limits_(nullptr), limitCount_(0)
{
}

IniDocument::~IniDocument()
{
    Clear();
}

void IniDocument::CloseFile()
{
    if (file_ != INVALID_HANDLE_VALUE)
        CloseHandle(file_);
    // The reset makes a second call harmless, which matters because Load closes the file and a
    // later Clear calls this again.
    file_ = INVALID_HANDLE_VALUE;
}

void IniDocument::Clear()
{
    CloseFile();
    for (int s = 0; s < sectionCount_; ++s) {
        Section& section = sections_[s];
        // The key and value are plain pointers that Pair does not free, so they have to go before
        // the array holding them is reset.
        for (int p = 0; p < section.pairCount; ++p) {
            FreeText(&section.pairs[p].key);
            FreeText(&section.pairs[p].value);
        }
        section.pairCount = 0;
        section.pairCapacity = 0;
        section.pairs.reset();
        FreeText(&section.name);
    }
    sectionCount_ = 0;
}

int IniDocument::Load(const wchar_t* path)
{
    Clear();
    if (!path || !util_)
        return 0;
    // Stored before parsing because the log records of skipped lines quote it.
    path_ = path;
    {
        std::lock_guard<std::mutex> hold(lock_);
        file_ = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
        if (file_ == INVALID_HANDLE_VALUE)
            return 0;
    }
    std::unique_ptr<char[]> text(new (std::nothrow) char[kReadLimit + 1]);
    // Widening never yields more characters than bytes, so any line fits this work line.
    std::unique_ptr<wchar_t[]> line(new (std::nothrow) wchar_t[kReadLimit + 1]);
    DWORD read = 0;
    // The file is read only when both buffers exist. An empty file is no failure: it reads 0 bytes
    // and Load gives 1 with no sections.
    if (!text || !line || !ReadFile(file_, text.get(), kReadLimit, &read, nullptr)) {
        CloseFile();
        return 0;
    }
    // A full read of kReadLimit bytes puts this zero in the one extra element of the buffer.
    text[read] = 0;
    ParseText(text.get(), line.get());
    CloseFile();
    return 1;
}

// Lines end at "\n" (runs count as one); two lone CR lines in a row end the document.
void IniDocument::ParseText(char* text, wchar_t* line)
{
    const char* previous = nullptr;
    for (char* token = util_->TokenizeNarrow(text, "\n"); token; token = util_->TokenizeNarrow(nullptr, "\n")) {
        // For "a=1\r\n\r\n\r\nb=2" the tokens are "a=1\r", "\r" and "\r", so parsing stops there
        // and b is not read. previous still shows the raw token because ParseLine trims only the
        // widened copy.
        if (previous && IsLoneCr(previous) && IsLoneCr(token))
            return;
        previous = token;
        ParseLine(token, line);
    }
}

// Lines that cannot be widened or are longer than kMaxTextLength once trimmed are skipped whole.
void IniDocument::ParseLine(const char* text, wchar_t* line)
{
    if (!util_->NarrowToWide(line, text))
        return;
    util_->Trim(line);
    int length = util_->Length(line);
    // AddSection and AddPair copy parts of the line into arrays of kMaxTextLength + 1 characters
    // and rely on this check having been made first.
    if (length > kMaxTextLength) {
        LogInput(L"%ls: a line longer than %d characters was skipped: %.32ls...", path_.c_str(), kMaxTextLength,
                 line);
        return;
    }
    // With kMaxSections sections present, a further header falls through to the pair test. If it
    // has no "=" it is dropped, and the pairs below it go to the last section.
    if (util_->FirstChar(line) == L'[' && util_->LastChar(line) == L']' && sectionCount_ < kMaxSections) {
        AddSection(line, length);
        return;
    }
    int equals = util_->Find(line, L"=");
    // An equals sign in first place would leave an empty key, so such a line is dropped, as are
    // pairs before the first section. There is no comment syntax: ";a=1" is stored under the key
    // ";a".
    if (equals > 0 && sectionCount_ > 0)
        AddPair(line, equals);
}

void IniDocument::AddSection(const wchar_t* line, int length)
{
    wchar_t name[kMaxTextLength + 1];
    // For "[Main]" the length is 6, so 4 characters from index 1 are taken. The caller has matched
    // two different brackets, so the length is at least 2 and the count is never negative.
    if (!util_->Mid(name, line, 1, length - 2))
        return;
    Section& section = sections_[sectionCount_++];
    // Without memory the section stays nameless and unfindable, so its pairs still land in it.
    section.name = CopyText(name);
    section.pairCount = 0;
    // Without memory for its pairs the section holds none.
    section.pairs.reset(new (std::nothrow) Pair[size_t(pairLimit_)]);
    // AddPair tests only the capacity, so a zero here is what keeps it from indexing a null array.
    section.pairCapacity = section.pairs ? pairLimit_ : 0;
}

void IniDocument::AddPair(const wchar_t* line, int equals)
{
    Section& section = sections_[sectionCount_ - 1];
    // The array does not grow: pairs beyond the limit are dropped without a log record.
    if (section.pairCount >= section.pairCapacity)
        return;
    wchar_t key[kMaxTextLength + 1];
    wchar_t value[kMaxTextLength + 1];
    // For "Rate = 1.5" equals is 5, so the key is cut as "Rate " and the value as " 1.5"; the
    // trims below remove the blanks.
    if (!util_->Left(key, line, equals) || !util_->MidToEnd(value, line, equals + 1))
        return;
    util_->Trim(key);
    util_->Trim(value);
    Pair pair = {CopyText(key), CopyText(value)};
    // A pair is stored whole or not at all, so the lookups can use a stored key and value without
    // testing them for null.
    if (!pair.key || !pair.value) {
        FreeText(&pair.key);
        FreeText(&pair.value);
        return;
    }
    section.pairs[section.pairCount++] = pair;
}

int IniDocument::FindSection(const wchar_t* name)
{
    if (!name || !util_)
        return -1;
    for (int s = 0; s < sectionCount_; ++s) {
        if (util_->CompareNoCase(sections_[s].name, name) == 0)
            return s;
    }
    return -1;
}

int IniDocument::FindKey(int section, const wchar_t* key)
{
    // Accepts the -1 of a failed FindSection, so the two searches can be chained without a test
    // between them.
    if (section < 0 || section >= sectionCount_ || !key || !util_)
        return -1;
    const Section& found = sections_[section];
    for (int p = 0; p < found.pairCount; ++p) {
        if (util_->CompareNoCase(found.pairs[p].key, key) == 0)
            return p;
    }
    return -1;
}

// The text returned belongs to the document and is gone after the next Clear or Load.
const wchar_t* IniDocument::FindValue(const wchar_t* section, const wchar_t* key)
{
    int s = FindSection(section);
    int p = FindKey(s, key);
    return p < 0 ? nullptr : sections_[s].pairs[p].value;
}

int IniDocument::GetString(const wchar_t* section, const wchar_t* key, wchar_t* buffer,
                           const wchar_t* defaultText)
{
    if (!buffer)
        return 0;
    buffer[0] = 0;
    // A null default skips the lookup too: the buffer stays empty and the result is 0 even if the
    // key exists.
    const wchar_t* value = (section && key && defaultText) ? FindValue(section, key) : nullptr;
    if (value) {
        std::wcscpy(buffer, value);
        return 1;
    }
    if (defaultText) {
        // wcsncpy fills the rest with zeros, so even a short default writes all kMaxTextLength + 1
        // characters of the buffer.
        std::wcsncpy(buffer, defaultText, kMaxTextLength);
        buffer[kMaxTextLength] = 0;
    }
    return 0;
}

int IniDocument::GetInt(const wchar_t* section, const wchar_t* key, int* value, int defaultValue)
{
    if (!section || !key || !value || !util_)
        return 0;
    // The default travels as text and is parsed back like a value. The longest, "-2147483648",
    // needs 12 characters with its terminator.
    wchar_t defaultText[16];
    wchar_t text[kMaxTextLength + 1];
    util_->Format(defaultText, L"%d", defaultValue);
    int found = GetString(section, key, text, defaultText);
    *value = util_->TextToInt(text);
    // Only a value from the file is checked; the caller's default is used even when it lies
    // outside the limit.
    const IniLimit* limit = found ? LimitOf(key) : nullptr;
    if (limit)
        *value = Bounded(limit, section, key, *value, limit->fallback);
    return found;
}

const IniLimit* IniDocument::LimitOf(const wchar_t* key) const
{
    const size_t length = std::wcslen(key);
    // The first match in table order wins, so an exact key must stand before a "*" entry that also
    // covers it.
    for (int i = 0; i < limitCount_; ++i) {
        const wchar_t* name = limits_[i].key;
        const size_t tail = std::wcslen(name + 1);
        // With "*Location" and the key "ButtonLocation", tail is 8 and length 14, so the
        // comparison starts at index 6. The length test keeps it from starting before a shorter
        // key.
        bool matches = name[0] == L'*' ? length >= tail && _wcsicmp(key + length - tail, name + 1) == 0
                                       : _wcsicmp(key, name) == 0;
        if (matches)
            return &limits_[i];
    }
    return nullptr;
}

int IniDocument::Bounded(const IniLimit* limit, const wchar_t* section, const wchar_t* key, int value,
                         int fallback) const
{
    // Both ends are allowed values. The fallback itself is not checked against them.
    if (value >= limit->low && value <= limit->high)
        return value;
    LogInput(L"%ls: [%ls] %ls: %d is outside %d..%d; %d is used", path_.c_str(), section, key, value, limit->low,
             limit->high, fallback);
    return fallback;
}

int IniDocument::GetPoint(const wchar_t* section, const wchar_t* key, int* x, int* y, int defaultX, int defaultY)
{
    if (!section || !key || !x || !y || !util_)
        return 0;
    const wchar_t* found = FindValue(section, key);
    if (!found) {
        *x = defaultX;
        *y = defaultY;
        return 0;
    }
    wchar_t text[kMaxTextLength + 1];
    // The parts are cut from a copy, so the stored value stays whole for the next lookup.
    util_->Copy(text, found);
    *x = util_->TextToInt(util_->Tokenize(text, L","));
    *y = util_->TextToInt(util_->Tokenize(nullptr, L","));
    // Each part is judged alone, so one may be replaced while the other is kept. A missing part is
    // already -1 here and is checked like any other number.
    if (const IniLimit* limit = LimitOf(key)) {
        *x = Bounded(limit, section, key, *x, limit->fallback);
        *y = Bounded(limit, section, key, *y, limit->fallbackY);
    }
    return 1;
}

int IniDocument::GetColor(const wchar_t* section, const wchar_t* key, uint32_t* color, uint32_t defaultColor)
{
    if (!section || !key || !color || !util_)
        return 0;
    const wchar_t* found = FindValue(section, key);
    if (!found) {
        *color = defaultColor;
        return 0;
    }
    wchar_t text[kMaxTextLength + 1];
    util_->Copy(text, found);
    // Each part has its own statement because the Tokenize calls must run in this order, which a
    // single expression would not guarantee. "255,128,0" gives 0x000080FF, and a part of 256 wraps
    // to 0.
    uint32_t red = uint32_t(util_->TextToInt(util_->Tokenize(text, L","))) & 0xFF;
    uint32_t green = uint32_t(util_->TextToInt(util_->Tokenize(nullptr, L","))) & 0xFF;
    uint32_t blue = uint32_t(util_->TextToInt(util_->Tokenize(nullptr, L","))) & 0xFF;
    *color = red | green << 8 | blue << 16;
    return 1;
}

int IniDocument::GetDouble(const wchar_t* section, const wchar_t* key, double* value, double defaultValue)
{
    if (!section || !key || !value || !util_)
        return 0;
    // The limit table is not consulted for doubles.
    const wchar_t* found = FindValue(section, key);
    *value = found ? util_->TextToDouble(found) : defaultValue;
    return found ? 1 : 0;
}
