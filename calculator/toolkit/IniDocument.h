// An INI file of 8-bit text read into memory once and answered by typed lookups.
#pragma once

#include "StringUtil.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

// A bound on an integer value of a document: a value outside low..high (either part of a point) is logged and
// replaced by the fallback (fallbackY for a point's second part). A key "*Location" matches every key ending
// in "Location".
struct IniLimit {
    const wchar_t* key;
    int low, high;
    int fallback, fallbackY;
};

// Up to kMaxSections sections of up to kMaxPairs key/value pairs each (or the pair limit given at
// construction, for files such as the currency rates with more keys), in file order; names, keys
// and values are trimmed (a section name keeps what stands between its brackets). Operations return
// 1 for done or found and 0 otherwise; index searches give -1. Lookups ignore case and the first
// match in file order wins. The string toolbox must outlive every Load and lookup; the destructor
// does not use it.
class IniDocument {
public:
    static constexpr int kMaxSections = 150;
    static constexpr int kMaxPairs = 82;
    static constexpr int kMaxTextLength = 255;  // longest line, so also longest name, key or value
    static constexpr int kReadLimit = 30000;    // bytes read from a file; the rest is ignored

    explicit IniDocument(int pairLimit = kMaxPairs);
    // A document whose GetInt and GetPoint apply these bounds (the table must outlive the document).
    template <int N>
    explicit IniDocument(const IniLimit (&limits)[N]) : IniDocument()
    {
        limits_ = limits;
        limitCount_ = N;
    }
    virtual ~IniDocument();
    IniDocument(const IniDocument&) = delete;
    IniDocument& operator=(const IniDocument&) = delete;

    // Replaces the contents; 0 when the file could not be opened or read, leaving the document empty. Lines
    // longer than kMaxTextLength are skipped and logged.
    int Load(const wchar_t* path);
    void Clear();

    int SectionCount() const { return sectionCount_; }
    int FindSection(const wchar_t* name);
    int FindKey(int section, const wchar_t* key);

    // 1 when the key was found, 0 when the default was used. GetString always leaves a text in a
    // non-null buffer: the value, the default (cut to kMaxTextLength) or an empty text; a buffer of
    // kMaxTextLength + 1 characters always suffices.
    int GetString(const wchar_t* section, const wchar_t* key, wchar_t* buffer, const wchar_t* defaultText);
    // The others give 0 and leave the output untouched when section, key or an output is null. A value
    // outside its limit is logged and replaced (1, it was found).
    int GetInt(const wchar_t* section, const wchar_t* key, int* value, int defaultValue);
    // "x,y"; a missing part is -1.
    int GetPoint(const wchar_t* section, const wchar_t* key, int* x, int* y, int defaultX, int defaultY);
    // "red,green,blue" as 0x00BBGGRR; the low 8 bits of each part, so a missing part is 255.
    int GetColor(const wchar_t* section, const wchar_t* key, uint32_t* color, uint32_t defaultColor);
    int GetDouble(const wchar_t* section, const wchar_t* key, double* value, double defaultValue);

private:
    struct Pair {
        wchar_t* key;
        wchar_t* value;
    };
    struct Section {
        int pairCount;
        int pairCapacity;
        wchar_t* name;
        std::unique_ptr<Pair[]> pairs;
    };

    void CloseFile();
    void ParseText(char* text, wchar_t* line);
    void ParseLine(const char* text, wchar_t* line);
    void AddSection(const wchar_t* line, int length);
    void AddPair(const wchar_t* line, int equals);
    const wchar_t* FindValue(const wchar_t* section, const wchar_t* key);
    // The limit of key, or null.
    const IniLimit* LimitOf(const wchar_t* key) const;
    // value, or the fallback when it lies outside the limit (logged).
    int Bounded(const IniLimit* limit, const wchar_t* section, const wchar_t* key, int value, int fallback) const;

    void* file_;  // system file handle, INVALID_HANDLE_VALUE whenever no load is in progress
    std::mutex lock_;  // held only while the file is opened and its handle stored
    int pairLimit_;
    int sectionCount_;
    Section sections_[kMaxSections];
    StringUtil* util_;
    const IniLimit* limits_;
    int limitCount_;
    std::wstring path_;  // of the last load, for the log
};
