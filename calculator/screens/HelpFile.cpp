// Help files by language: "AbacorEn.htm" for English and every language without a file of its own.
#include "HelpFile.h"

#include "Language.h"

std::wstring HelpLine(const wchar_t* topic)
{
    static const struct {
        uint32_t language;
        const wchar_t* file;
    } kFiles[] = {{3, L"file:AbacorCt.htm#"},  {7, L"file:AbacorDe.htm#"},  {10, L"file:AbacorSp.htm#"},
                  {12, L"file:AbacorFr.htm#"}, {16, L"file:AbacorIt.htm#"}, {22, L"file:AbacorPt.htm#"}};
    std::wstring line = L"file:AbacorEn.htm#";
    for (const auto& f : kFiles)
        if (f.language == GetLanguage()->GetLanguage()) line = f.file;
    return line + topic;
}
