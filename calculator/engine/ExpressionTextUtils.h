// Text helpers of the evaluator, the entry modes and the core: replace-all, parentheses, clipboard.
#pragma once

class StringUtil;

class ExpressionTextUtils {
public:
    static constexpr int kWorkSize = 512;  // characters of the replace-all work copy, terminator included

    ExpressionTextUtils();

    // output = text with every occurrence of search replaced; output may be text. One left-to-right
    // pass, so a replacement containing the search text ends. 0 (output untouched) for a null or
    // empty argument or a result that would not fit the work copy.
    int ReplaceAll(const wchar_t* text, const wchar_t* search, const wchar_t* replacement, wchar_t* output);
    int CountOpen(const wchar_t* text);
    int CountClose(const wchar_t* text);
    int CloseParentheses(wchar_t* text);  // appends ")" for every unmatched "("; text needs the room

    static constexpr int kPasteLength = 32;
    // output (kPasteLength + 1 characters) receives the clipboard text without surrounding blanks,
    // "0" for none; a text longer than 32 characters is refused (0, output untouched).
    int PasteFromClipboard(wchar_t* output);
    // Whether text is a number the keys could have typed in base: an optional "-" and digits of
    // the base; in base 10 also one "." and an exponent "e" with an optional sign, the value finite.
    static bool IsNumberText(const wchar_t* text, int base);
    int CopyToClipboard(const wchar_t* text, void* owner);

private:
    StringUtil* strings_;
};

ExpressionTextUtils* GetExpressionTextUtils();
void DestroyExpressionTextUtils();
