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
    if (StartsWith(name, L"\\") || StartsWith(name, L"/")) {
        name = name.Mid(1);
        return TRUE;
    }
    if (StartsWith(name, L"..\\") || StartsWith(name, L"../")) {
        name = name.Mid(3);
        return TRUE;
    }
    for (const wchar_t* step : {L"\\..\\", L"\\../", L"/../", L"/..\\"}) {
        int at = name.Find(step);
        if (at >= 0) {
            name = name.Mid(at + 4);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL IsSeparator(wchar_t ch) { return ch == L'/' || ch == L'\\'; }

}  // namespace

CString CleanZipEntryName(const wchar_t* name)
{
    CString clean(name ? name : L"");
    while (CleanOnce(clean)) {
    }
    // A bare ".." or a last ".." step would name the folder above; nothing of it is kept.
    int length = clean.GetLength();
    if (clean == L".." || (length >= 3 && clean.Right(2) == L".." && IsSeparator(clean[length - 3]))) clean.Empty();
    return clean;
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
