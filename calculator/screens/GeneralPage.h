// The General page of the options: language, scrolling, regional currency, ClearType, sounds, About and
// the stored memories.
#pragma once
#include "OptionsPage.h"

class GeneralPage : public OptionsPage {
public:
    GeneralPage();

    // The language number of a list entry, and the entry of a language (0, English, for others).
    static uint32_t LanguageOfEntry(int entry);
    static int EntryOfLanguage(uint32_t language);

protected:
    BOOL OnInitDialog() override;
    BOOL OnControl(int id, int code) override;

private:
    void OnLanguageChanged();
    void OnViewMemory();
};
