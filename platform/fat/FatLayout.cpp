// FAT directory layout rules shared by the card image and the card's room count.
#include "platform/fat/FatLayout.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

// The byte a character of an upper-case name takes in a short name: letters, digits and the marks a short
// name allows, and any character past ASCII the card's code page (the device's OEM code page) holds as one
// byte and that has no upper case of its own ("É" is 0x90 in code pages 437 and 850). FALSE for any other;
// the apostrophe too, which mtools does not take in a short name.
bool ShortNameByte(wchar_t c, char* out)
{
    if ((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || (c > 0x20 && c < 0x7F && wcschr(L"$%-_@~`!(){}^#&", c))) {
        *out = (char)c;
        return true;
    }
    if (c < 0x80 || (c >= 0xD800 && c <= 0xDFFF)) return false;
    wchar_t upper = c;
    CharUpperBuffW(&upper, 1);
    if (upper != c) return false;
    BOOL lost = FALSE;
    return WideCharToMultiByte(FatNameCodePage(), WC_NO_BEST_FIT_CHARS, &c, 1, out, 1, nullptr, &lost) == 1 && !lost &&
           (BYTE)*out >= 0x80;
}

// TRUE for a short name's base that names a device ("CON", "COM1"): a long name never takes it.
bool DeviceBase(const std::string& base)
{
    static const char* const devices[] = {"CON", "AUX", "PRN", "NUL", "COM1", "COM2", "COM3", "COM4",
                                          "LPT1", "LPT2", "LPT3", "LPT4"};
    for (const char* device : devices)
        if (base == device) return true;
    return false;
}

// The letters one part of an upper-cased long name gives its alias (the base at most 8 characters, the
// extension 3): the part cut to that many characters, then spaces and dots dropped, a character the code
// page lacks taking the letter the code page gives for it ("Ï" is I in code page 437), "_" when it gives
// none (a surrogate pair is one character), and any other character a short name cannot hold "_". FALSE
// when that cut the part, dropped anything or put "_" for a character a short name cannot hold; a letter the
// code page lacks loses nothing of the alias.
bool AliasPart(const std::wstring& part, size_t most, std::string* out)
{
    bool whole = true;
    size_t chars = 0, i = 0;
    for (; i < part.size() && chars < most; ++i, ++chars) {
        const wchar_t c = part[i];
        if (IS_HIGH_SURROGATE(c) && i + 1 < part.size() && IS_LOW_SURROGATE(part[i + 1])) {
            ++i;
            *out += '_';
            continue;
        }
        if (c == L' ' || c == L'.') {
            whole = false;
            continue;
        }
        char s = '_';
        if (ShortNameByte(c, &s)) {
            *out += s;
            continue;
        }
        BOOL lost = FALSE;
        char fit = 0;
        const bool fitted = c >= 0x80 &&
                            WideCharToMultiByte(FatNameCodePage(), 0, &c, 1, &fit, 1, nullptr, &lost) == 1 && !lost &&
                            fit >= 0x20 && fit < 0x7F && fit != '?';
        if (fitted && fit != ' ' && fit != '.' && ShortNameByte((wchar_t)(BYTE)fit, &s)) {
            *out += s;
            continue;
        }
        // Past ASCII, a character the code page gives no letter for is "_" and loses nothing.
        *out += '_';
        whole = whole && c >= 0x80 && !fitted;
    }
    return whole && i == part.size();
}

// The letters of a short name made for a long one: the name upper-cased, leading spaces and dots dropped,
// then the part before its last dot and the part after it as AliasPart gives them. FALSE when that lost
// anything but the letters' case and the letters the code page lacks, or when the base names a device: the
// short name then needs a "~n" tail.
bool AliasLetters(const std::wstring& name, std::string* base, std::string* ext)
{
    std::wstring upper = name;
    if (!upper.empty()) CharUpperBuffW(&upper[0], (DWORD)upper.size());
    const size_t start = std::min(upper.find_first_not_of(L" ."), upper.size());
    size_t dot = upper.rfind(L'.');
    if (dot == std::wstring::npos || dot < start) dot = upper.size();
    bool whole = start == 0;
    whole = AliasPart(upper.substr(start, dot - start), 8, base) && whole;
    if (dot < upper.size()) whole = AliasPart(upper.substr(dot + 1), 3, ext) && whole;
    return whole && !base->empty() && !DeviceBase(*base);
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
    if (DeviceBase(std::string(bytes, base.size()))) return false;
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

FatShortNames::FatShortNames(const std::vector<std::wstring>& names, const std::vector<const char*>& held)
    : m_names(names.size())
{
    std::set<std::string> used = {".          ", "..         "};
    std::vector<size_t> aliased, fresh;
    char out[11];
    for (size_t i = 0; i < names.size(); ++i) {
        if (FatPlainShortName(names[i], out) && used.insert(std::string(out, 11)).second)
            m_names[i].assign(out, 11);
        else
            aliased.push_back(i);
    }
    for (size_t i : aliased) {
        const char* had = i < held.size() ? held[i] : nullptr;
        if (had && had[0] != ' ' && had[0] != '.' && (BYTE)had[0] != 0xE5 && had[0] != 0 &&
            used.insert(std::string(had, 11)).second)
            m_names[i].assign(had, 11);
        else
            fresh.push_back(i);
    }
    for (size_t i : fresh) {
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
        // A name that differs from its short name in the letters' case alone, or in letters the code page
        // lacks, takes it when it is free ("Docs" is DOCS, "日本語.txt" ___.TXT), as mtools names it; any other
        // takes the first free "~n".
        if (AliasLetters(names[i], &base, &ext) && take(base)) continue;
        for (int n = 1; n < 1000000; ++n) {
            std::string tail = "~" + std::to_string(n);
            if (take(base.substr(0, 8 - tail.size()) + tail)) break;
        }
    }
}
