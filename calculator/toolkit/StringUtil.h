// Null-safe wide and 8-bit string toolbox of the calculator (process-wide singleton).
#pragma once

#include <cwchar>

// Writes return 1 or 0, comparisons and searches -1 for a missing argument, lengths 0.
// Destinations are caller buffers sized by the caller; heap texts are freed with FreeString.
class StringUtil {
public:
    StringUtil();
    virtual ~StringUtil();

    int SetInstance(void* module);  // module whose string tables LoadResString reads

    // dst must hold the result and its terminator; no capacity is passed, so nothing here can
    // check it.
    int Copy(wchar_t* dst, const wchar_t* src);
    int Append(wchar_t* dst, const wchar_t* src);
    int Clear(wchar_t* dst);
    int Length(const wchar_t* s);
    int IsEmpty(const wchar_t* s);
    int Compare(const wchar_t* a, const wchar_t* b);
    int CompareNoCase(const wchar_t* a, const wchar_t* b);
    wchar_t FirstChar(const wchar_t* s);
    wchar_t LastChar(const wchar_t* s);
    int FindFrom(const wchar_t* s, const wchar_t* needle, int start);
    int Find(const wchar_t* s, const wchar_t* needle);
    // The cutting methods may write over their own source, as they move characters rather than
    // copy them forward.
    int Mid(wchar_t* dst, const wchar_t* src, int start, int count);
    int MidClipped(wchar_t* dst, const wchar_t* src, int start, int count);
    int MidToEnd(wchar_t* dst, const wchar_t* src, int start);
    int Left(wchar_t* dst, const wchar_t* src, int count);
    int Right(wchar_t* dst, const wchar_t* src, int count);
    // Insert and Remove work in place; only Insert lengthens the text.
    void Insert(wchar_t* s, const wchar_t* text, int position);
    void Remove(int index, int count, wchar_t* s);
    void TrimLeft(wchar_t* s);
    void TrimRight(wchar_t* s);
    void Trim(wchar_t* s);
    // Changes s and keeps its position in the run-time, so two texts can't be tokenised in turns
    // on one thread.
    wchar_t* Tokenize(wchar_t* s, const wchar_t* delimiters);
    int Format(wchar_t* dst, const wchar_t* format, ...);
    // Returns the character count, as LoadResString does.
    int IntToText(wchar_t* dst, int n);
    int TextToInt(const wchar_t* s);
    double TextToDouble(const wchar_t* s);
    int DoubleToText(wchar_t* dst, double x, int digits);
    // The caller owns the result and frees it with FreeString; the same goes for the
    // LoadResStringCopy methods.
    wchar_t* Duplicate(const wchar_t* s);
    int FreeString(wchar_t** text);

    int CopyNarrow(char* dst, const char* src);
    int AppendNarrow(char* dst, const char* src);
    int ClearNarrow(char* dst);
    int LengthNarrow(const char* s);
    int CompareNarrow(const char* a, const char* b);
    int FindNarrowFrom(const char* s, const char* needle, int start);
    int FindNarrow(const char* s, const char* needle);
    char* TokenizeNarrow(char* s, const char* delimiters);
    // Expects memory from new[], like FreeString.
    int FreeNarrow(char** text);

    int NarrowToWide(wchar_t* dst, const char* src);
    // dst needs one byte per character of src and one more.
    int WideToNarrow(char* dst, const wchar_t* src);
    int AppendFromNarrow(wchar_t* dst, const char* src);

    int LoadResString(wchar_t* dst, unsigned id, int capacity);
    wchar_t* LoadResStringCopy(unsigned id);
    wchar_t* LoadResStringCopyFrom(unsigned id, void* module);

private:
    // Borrowed handle; the destructor doesn't free it. Null until SetInstance succeeds.
    void* module_;
};

StringUtil* GetStringUtil();
// Pointers obtained from GetStringUtil earlier are invalid after this.
void DestroyStringUtil();
