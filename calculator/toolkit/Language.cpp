// The calculator's user-interface language and the mapping of string ids to its string block.
#include "Language.h"

#include <windows.h>

#include <cwchar>
#include <new>

namespace {

// Holds one language number for the program and turns string ids into the ids of that language's
// block. GetLanguage creates the shared object on first use but does not load it, so English
// applies until Load has run. Load prefers the stored number and otherwise asks the user's locale.
const wchar_t kAppKey[] = L"SOFTWARE\\Zantrel\\Abacor";
const uint32_t kEnglish = 9;
const uint32_t kKnownLanguages[] = {3, 4, 7, 9, 10, 12, 16, 22};

Language* g_language = nullptr;

}  // namespace

Language* GetLanguage()
{
    if (!g_language)
        g_language = new (std::nothrow) Language;
    // Null when the allocation failed, because nothrow new is used.
    return g_language;
}

void DestroyLanguage()
{
    delete g_language;
    g_language = nullptr;
}

Language::Language() : language_(kEnglish), loaded_(false) {}

void Language::Load()
{
    if (loaded_)
        return;
    uint32_t stored = 0;
    if (registry_.ReadDword(kAppKey, L"Locale", &stored)) {
        // A number outside the string tables would find no text at all.
        language_ = kEnglish;
        // A stored 5 matches nothing here and leaves English in place.
        for (uint32_t known : kKnownLanguages)
            if (stored == known)
                language_ = stored;
    } else {
        wchar_t text[16] = {};
        GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ILANGUAGE, text, 16);
        language_ = FromLocaleLanguageText(text);
    }
    loaded_ = true;
}

void Language::SetLanguage(uint32_t number)
{
    language_ = number;
    registry_.WriteDword(kAppKey, L"Locale", number);
}

unsigned Language::LocalizeStringId(unsigned id, int language) const
{
    // Such an id is already in a language block, so localizing it twice does no harm.
    if (id > 1000)
        return id;
    uint32_t number = language == -1 ? language_ : uint32_t(language);
    if (number >= 256 || number == kEnglish)
        return id;
    // Id 25 in German becomes 25 + 1000 * 7 = 7025.
    return id + 1000 * number;
}

uint32_t Language::FromLocaleLanguageText(const wchar_t* text)
{
    if (!text)
        return kEnglish;
    // The low 10 bits are the primary language: "0407" gives 0x407 & 0x3FF = 7, and "0C0A" gives
    // 10.
    uint32_t primary = uint32_t(std::wcstoul(text, nullptr, 16)) & 0x3FF;
    for (uint32_t known : kKnownLanguages)
        if (primary == known)
            return primary;
    return kEnglish;
}
