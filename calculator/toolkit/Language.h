// The calculator's user-interface language and the mapping of string ids to its string block.
#pragma once

#include "RegistryStore.h"

#include <cstdint>

// Language numbers are primary language identifiers: 3 Catalan, 4 Chinese, 7 German, 9 English,
// 10 Spanish, 12 French, 16 Italian, 22 Portuguese. English strings sit at the ids themselves,
// every other language at id + 1000 x its number.
class Language {
public:
    Language();

    // Reads "Locale" once; without it the user default locale's primary language is taken when
    // the string tables hold it, English otherwise.
    void Load();
    void SetLanguage(uint32_t number);  // stores and writes "Locale"
    uint32_t GetLanguage() const { return language_; }

    // language -1 means the current one; ids above 1000 and English keep their value.
    unsigned LocalizeStringId(unsigned id, int language = -1) const;

    // The language number for a LOCALE_ILANGUAGE text (hexadecimal language identifier).
    static uint32_t FromLocaleLanguageText(const wchar_t* text);

private:
    uint32_t language_;
    RegistryStore registry_;
    bool loaded_;
};

Language* GetLanguage();
void DestroyLanguage();
