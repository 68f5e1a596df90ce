// Entry names and attributes between the archive's bytes and the device's paths.
#include "explorer/storage/ZipEntryText.h"

#include "explorer/storage/ZipFormat.h"

#include <cwchar>

namespace {

BOOL StartsWith(const CString& text, const wchar_t* prefix)
{
    return wcsncmp(text.GetString(), prefix, wcslen(prefix)) == 0;
}

// One pass of the cleaning; TRUE when it changed the name.
BOOL CleanOnce(CString& name)
{
    if (name.GetLength() >= 2 && name[1] == L':') {
        name = name.Mid(2);
        return TRUE;
    }
    // A root, a step up or a "." step at the start goes.
    for (const wchar_t* lead : {L"\\", L"/", L"..\\", L"../", L".\\", L"./"}) {
        if (StartsWith(name, lead)) {
            name = name.Mid((int)wcslen(lead));
            return TRUE;
        }
    }
    // Everything up to a step up goes; a "." step alone goes.
    const struct {
        const wchar_t* step;
        BOOL up;
    } steps[] = {{L"\\..\\", TRUE}, {L"\\../", TRUE}, {L"/../", TRUE}, {L"/..\\", TRUE},
                 {L"\\.\\", FALSE}, {L"\\./", FALSE}, {L"/./", FALSE}, {L"/.\\", FALSE}};
    for (const auto& step : steps) {
        int at = name.Find(step.step);
        if (at >= 0) {
            name = step.up ? name.Mid(at + 4) : name.Left(at) + name.Mid(at + 2);
            return TRUE;
        }
    }
    int length = name.GetLength();
    if (length >= 2 && name[length - 1] == L'.' && (name[length - 2] == L'/' || name[length - 2] == L'\\')) {
        name = name.Left(length - 1);
        return TRUE;
    }
    return FALSE;
}

BOOL IsSeparator(wchar_t ch) { return ch == L'/' || ch == L'\\'; }

// The first count characters of text are the upper-case ASCII letters given, in any case (the runtime's
// comparison without case goes by the locale and costs far more).
BOOL SameLetters(const wchar_t* text, const char* upper, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        wchar_t ch = text[i] >= L'a' && text[i] <= L'z' ? text[i] - (L'a' - L'A') : text[i];
        if (ch != (wchar_t)upper[i]) return FALSE;
    }
    return TRUE;
}

// A name the device keeps for one of its devices, with or without an extension ("nul", "COM1.txt").
BOOL IsDeviceName(const wchar_t* component, size_t length)
{
    size_t base = 0;
    while (base < length && component[base] != L'.') ++base;
    while (base > 0 && component[base - 1] == L' ') --base;
    if (base == 3)
        for (const char* name : {"CON", "PRN", "AUX", "NUL"})
            if (SameLetters(component, name, 3)) return TRUE;
    return base == 4 && (SameLetters(component, "COM", 3) || SameLetters(component, "LPT", 3)) &&
           component[3] >= L'1' && component[3] <= L'9';
}

// One component of a path: no character the device refuses, no trailing space or dot (the device drops them,
// so "a " would be "a" and "..." nothing), no device name.
BOOL IsCreatableComponent(const wchar_t* component, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        wchar_t ch = component[i];
        if (ch < 32 || ch == L'<' || ch == L'>' || ch == L':' || ch == L'"' || ch == L'|' || ch == L'?' || ch == L'*')
            return FALSE;
    }
    wchar_t last = component[length - 1];
    return last != L' ' && last != L'.' && !IsDeviceName(component, length);
}

// TRUE when a cleaning step can apply: a drive or a root at the start, or a component that starts with a dot
// (a "." step or a step up). Most names have none, and the steps cost a search each.
BOOL NeedsCleaning(const wchar_t* name)
{
    if (IsSeparator(name[0]) || (name[0] && name[1] == L':')) return TRUE;
    for (const wchar_t* at = name; *at; ++at)
        if (*at == L'.' && (at == name || IsSeparator(at[-1]))) return TRUE;
    return FALSE;
}

}  // namespace

CString CleanZipEntryName(const wchar_t* name)
{
    CString clean(name ? name : L"");
    if (!NeedsCleaning(clean)) return clean;
    while (CleanOnce(clean)) {
    }
    // A bare ".." or a last ".." step would name the folder above; nothing of it is kept.
    int length = clean.GetLength();
    if (clean == L".." || (length >= 3 && clean.Right(2) == L".." && IsSeparator(clean[length - 3]))) clean.Empty();
    return clean;
}

BOOL IsCreatableZipName(const wchar_t* name)
{
    const wchar_t* at = name;
    while (*at) {
        const wchar_t* end = at;
        while (*end && !IsSeparator(*end)) ++end;
        if (end > at && !IsCreatableComponent(at, end - at)) return FALSE;
        at = *end ? end + 1 : end;
    }
    return TRUE;
}

BOOL IsUnsafeZipEntryName(const wchar_t* name)
{
    CString clean = CleanZipEntryName(name);
    return clean.IsEmpty() || clean != name || clean.Find(L':') >= 0;
}

CString DecodeZipName(const char* bytes, size_t length, WORD flags, BOOL* cut)
{
    if (cut) *cut = length > 4 * kZipMaxName;
    if (length > 4 * kZipMaxName) length = 4 * kZipMaxName;
    BOOL highBytes = FALSE;
    for (size_t i = 0; i < length; ++i) highBytes |= (BYTE)bytes[i] > 127;
    wchar_t text[4 * kZipMaxName + 1];
    int count = 0;
    if ((flags & kZipFlagUtf8) || highBytes)
        count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, (int)length, text, 4 * kZipMaxName);
    if (count <= 0 && length > 0) count = MultiByteToWideChar(437, 0, bytes, (int)length, text, 4 * kZipMaxName);
    if (count < 0) count = 0;
    if (count > kZipMaxName) {
        count = kZipMaxName;
        if (cut) *cut = TRUE;
    }
    text[count] = 0;
    return CString(text);
}

std::string EncodeZipName(const wchar_t* name, BOOL& utf8)
{
    utf8 = FALSE;
    CString slashed(name);
    slashed.Replace(L"\\", L"/");
    for (int i = 0; i < slashed.GetLength(); ++i) utf8 |= slashed[i] > 127;
    int bytes = WideCharToMultiByte(CP_UTF8, 0, slashed, slashed.GetLength(), nullptr, 0, nullptr, nullptr);
    std::string out(bytes > 0 ? bytes : 0, '\0');
    if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, slashed, slashed.GetLength(), &out[0], bytes, nullptr, nullptr);
    return out;
}

DWORD ZipEntryAttributes(DWORD externalAttributes, WORD versionMadeBy)
{
    switch (versionMadeBy >> 8) {
    case 0:
    case 7:
    case 11:
    case 14:
        return externalAttributes & 0xFF & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                            FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE);
    default: {
        DWORD mode = externalAttributes >> 16;
        DWORD attributes = FILE_ATTRIBUTE_ARCHIVE;
        if (mode & 0x4000) attributes |= FILE_ATTRIBUTE_DIRECTORY;
        if (!(mode & 0x80)) attributes |= FILE_ATTRIBUTE_READONLY;
        return attributes;
    }
    }
}

BOOL IsZipFolderEntry(const wchar_t* name, DWORD attributes)
{
    size_t length = wcslen(name);
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) || (length > 0 && IsSeparator(name[length - 1]));
}

BOOL IsZipStoredExtension(const wchar_t* name)
{
    const wchar_t* dot = wcsrchr(name, L'.');
    if (!dot) return FALSE;
    for (const wchar_t* stored : {L".Z", L".zip", L".zoo", L".arc", L".lzh", L".arj", L".gz", L".tgz"})
        if (_wcsicmp(dot, stored) == 0) return TRUE;
    return FALSE;
}
