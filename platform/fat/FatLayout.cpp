// FAT directory layout rules shared by the card image and the card's room count.
#include "platform/fat/FatLayout.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

// The byte a character of an upper-case name takes in a short name: letters, digits and the marks a short
// name allows, and any character past ASCII the card's code page (the device's OEM code page) holds as one
// byte and that has no upper case of its own ("É" is 0x90 in code pages 437 and 850). With nearest, a letter
// the code page lacks takes the letter the code page gives for it ("Ï" is I in code page 437), as a short
// name made for a long one takes it. FALSE for any other.
bool ShortNameByte(wchar_t c, char* out, bool nearest = false)
{
    if ((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || (c > 0x20 && c < 0x7F && wcschr(L"$%'-_@~`!(){}^#&", c))) {
        *out = (char)c;
        return true;
    }
    if (c < 0x80 || (c >= 0xD800 && c <= 0xDFFF)) return false;
    wchar_t upper = c;
    CharUpperBuffW(&upper, 1);
    if (upper != c) return false;
    BOOL lost = FALSE;
    const UINT codePage = FatNameCodePage();
    if (WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, &c, 1, out, 1, nullptr, &lost) == 1 && !lost &&
        (BYTE)*out >= 0x80)
        return true;
    lost = FALSE;
    char fit = 0;
    return nearest && WideCharToMultiByte(codePage, 0, &c, 1, &fit, 1, nullptr, &lost) == 1 && !lost &&
           (BYTE)fit < 0x80 && fit != '?' && ShortNameByte((wchar_t)(BYTE)fit, out);
}

// The letters of a short name made for a long one: the name upper-cased, spaces and dots dropped, other
// characters a short name cannot hold as "_", cut to eight before the last dot and three after it. FALSE when
// that lost anything but the letters' case: the short name then needs a "~n" tail.
bool AliasLetters(const std::wstring& name, std::string* base, std::string* ext)
{
    std::wstring upper = name;
    if (!upper.empty()) CharUpperBuffW(&upper[0], (DWORD)upper.size());
    size_t dot = upper.rfind(L'.');
    bool whole = true;
    for (size_t i = 0; i < upper.size(); ++i) {
        wchar_t c = upper[i];
        if (c == L' ' || (c == L'.' && i != dot) || (c == L'.' && dot == 0)) whole = false;
        if (c == L' ' || c == L'.') continue;
        char s = '_';
        const bool kept = ShortNameByte(c, &s, true);
        if (!kept) s = '_';
        whole = whole && kept;
        if (dot != std::wstring::npos && dot > 0 && i > dot) {
            if (ext->size() < 3) *ext += s;
            else whole = false;
        } else if (dot == std::wstring::npos || dot == 0 || i < dot) {
            *base += s;
        }
    }
    if (base->size() > 8) whole = false;
    if (base->empty()) {
        *base = "_";
        whole = false;
    }
    return whole;
}

} // namespace

UINT FatNameCodePage()
{
    static const UINT codePage = GetOEMCP();
    return codePage;
}

bool FatPlainShortName(const std::wstring& name, char out[11])
{
    size_t dot = name.find(L'.');
    std::wstring base = name.substr(0, dot), ext = dot == std::wstring::npos ? L"" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3 || (dot != std::wstring::npos && ext.empty())) return false;
    if (ext.find(L'.') != std::wstring::npos) return false;
    char bytes[11];
    memset(bytes, ' ', 11);
    for (size_t i = 0; i < base.size(); ++i)
        if (!ShortNameByte(base[i], &bytes[i])) return false;
    for (size_t i = 0; i < ext.size(); ++i)
        if (!ShortNameByte(ext[i], &bytes[8 + i])) return false;
    memcpy(out, bytes, 11);
    return true;
}

DWORD FatEntriesOfName(const std::wstring& name)
{
    char plain[11];
    return 1 + (FatPlainShortName(name, plain) ? 0 : (DWORD)((name.size() + kFatLongNameChars - 1) / kFatLongNameChars));
}

bool FatHasLabel(const char label[11])
{
    return memcmp(label, "NO NAME    ", 11) != 0 && label[0] != ' ' && label[0] != 0;
}

DWORD FatOwnSlots(bool root, bool labelled)
{
    return root ? (labelled ? 1 : 0) : 2;
}

BYTE FatShortNameChecksum(const char name[11])
{
    BYTE sum = 0;
    for (int i = 0; i < 11; ++i) sum = (BYTE)(((sum & 1) << 7) + (sum >> 1) + (BYTE)name[i]);
    return sum;
}

ULONGLONG FatClustersFor(ULONGLONG bytes, DWORD clusterBytes)
{
    return (bytes + clusterBytes - 1) / clusterBytes;
}

DWORD FatDirectoryClusters(DWORD entries, DWORD clusterBytes)
{
    return std::max<DWORD>(1, (DWORD)FatClustersFor((ULONGLONG)entries * kFatEntrySize, clusterBytes));
}

FatShortNames::FatShortNames(const std::vector<std::wstring>& names) : m_names(names.size())
{
    std::set<std::string> used = {".          ", "..         "};
    std::vector<size_t> aliased;
    char out[11];
    for (size_t i = 0; i < names.size(); ++i) {
        if (FatPlainShortName(names[i], out) && used.insert(std::string(out, 11)).second)
            m_names[i].assign(out, 11);
        else
            aliased.push_back(i);
    }
    for (size_t i : aliased) {
        std::string base, ext;
        // Takes the short name of these letters when it is free.
        auto take = [&](const std::string& letters) {
            std::string name(11, ' ');
            name.replace(0, letters.size(), letters);
            name.replace(8, ext.size(), ext);
            if (!used.insert(name).second) return false;
            m_names[i] = name;
            return true;
        };
        // A name that differs from its short name in the letters' case alone takes it when it is free
        // ("Docs" is DOCS), as the device and mtools name it; any other takes the first free "~n".
        if (AliasLetters(names[i], &base, &ext) && take(base)) continue;
        for (int n = 1; n < 1000000; ++n) {
            std::string tail = "~" + std::to_string(n);
            if (take(base.substr(0, 8 - tail.size()) + tail)) break;
        }
    }
}
