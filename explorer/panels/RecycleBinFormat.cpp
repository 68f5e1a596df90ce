/*
 * Converts recycle bin records between structures and their fixed little-endian byte layouts, and
 * moves those bytes through device file handles. Writing encodes into a local buffer and then
 * writes it in one call; reading fills the buffer first and decodes only when all of it arrived.
 * One word table drives both directions of the descriptor, so encoder and decoder can't drift
 * apart in its numeric fields. Decoding judges nothing: the header, size, name and restore tests
 * are separate calls that the caller makes before acting on a record.
 */
#include "explorer/panels/RecycleBinFormat.h"

#include "platform/wince/DeviceFileData.h"
#include "platform/wince/DeviceIo.h"

#include <cstring>
#include <cwchar>
#include <string>

namespace {

// Listed by character because a string literal would need a sixth element for its terminator.
// Encoded it fills bytes 0 to 9 of the header, and the kind follows at 10.
constexpr wchar_t kMagic[5] = {L'F', L'V', L'R', L'B', L'F'};
// The offsets join without gaps: find data at 16, its name at 16 + 40 = 56, 260 characters of two
// bytes up to 576, eight time words up to 592, and 260 more characters up to 1112, which is
// kRbDescriptorSize. Moving one means moving those after it.
constexpr DWORD kFindDataOffset = 16;
constexpr DWORD kFindNameOffset = kFindDataOffset + 40;
constexpr DWORD kMovedOffset = 576;
constexpr DWORD kSourcePathOffset = 592;

// The top byte is cast before the shift because a BYTE promotes to int, where a value of 0x80 or
// more shifted by 24 would reach the sign bit.
DWORD Le32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((DWORD)p[3] << 24); }
void Put32(BYTE* p, DWORD v)
{
    for (int i = 0; i < 4; ++i) p[i] = (BYTE)(v >> (8 * i));
}

// The 32-bit words of a descriptor and their offsets.
struct Word {
    DWORD offset;
    // Returns the field's address, so the same row serves for reading the field and for storing
    // into it.
    DWORD* (*field)(RBITEMDESCR&);
};
// Fourteen rows cover bytes 0 to 55 with no gap, and the name starts at 56. A row's offset is the
// place in the file, not in RBITEMDESCR.
const Word kWords[] = {
    {0, [](RBITEMDESCR& d) { return &d.format; }},
    {4, [](RBITEMDESCR& d) { return &d.reserved[0]; }},
    {8, [](RBITEMDESCR& d) { return &d.reserved[1]; }},
    {12, [](RBITEMDESCR& d) { return &d.reserved[2]; }},
    {16, [](RBITEMDESCR& d) { return &d.findData.dwFileAttributes; }},
    {20, [](RBITEMDESCR& d) { return &d.findData.ftCreationTime.dwLowDateTime; }},
    {24, [](RBITEMDESCR& d) { return &d.findData.ftCreationTime.dwHighDateTime; }},
    {28, [](RBITEMDESCR& d) { return &d.findData.ftLastAccessTime.dwLowDateTime; }},
    {32, [](RBITEMDESCR& d) { return &d.findData.ftLastAccessTime.dwHighDateTime; }},
    {36, [](RBITEMDESCR& d) { return &d.findData.ftLastWriteTime.dwLowDateTime; }},
    {40, [](RBITEMDESCR& d) { return &d.findData.ftLastWriteTime.dwHighDateTime; }},
    {44, [](RBITEMDESCR& d) { return &d.findData.nFileSizeHigh; }},
    {48, [](RBITEMDESCR& d) { return &d.findData.nFileSizeLow; }},
    {52, [](RBITEMDESCR& d) { return &d.findData.dwReserved0; }},
};

void PutText(BYTE* p, const wchar_t* text, DWORD chars)
{
    // Clearing the whole field first supplies the terminator and keeps leftover buffer contents
    // out of the file.
    memset(p, 0, chars * 2);
    // Stops one short of the field, so with 260 characters at most 259 are stored and longer text
    // is cut.
    for (DWORD i = 0; i + 1 < chars && text[i]; ++i) {
        p[2 * i] = (BYTE)text[i];
        p[2 * i + 1] = (BYTE)(text[i] >> 8);
    }
}

void GetText(const BYTE* p, wchar_t* text, DWORD chars)
{
    for (DWORD i = 0; i < chars; ++i) text[i] = (wchar_t)(p[2 * i] | (p[2 * i + 1] << 8));
    // Overwrites the last character even when the field was full, so later string calls on it stay
    // within the array.
    text[chars - 1] = 0;
}

BOOL WriteExactly(HANDLE file, const BYTE* bytes, DWORD size)
{
    DWORD put = 0;
    // A successful call may still have moved fewer bytes, for example on a full card, so the count
    // is compared too.
    return CeWriteFile(file, bytes, size, &put, nullptr) && put == size;
}

BOOL ReadExactly(HANDLE file, BYTE* bytes, DWORD size)
{
    DWORD got = 0;
    return CeReadFile(file, bytes, size, &got, nullptr) && got == size;
}

std::wstring DescriptorPath(const wchar_t* folder)
{
    std::wstring path = folder;
    // Adds the separator only when it is missing: "\A" and "\A\" both give "\A\.fldrdescr.dat". An
    // empty folder gives the file in the root.
    if (path.empty() || path.back() != L'\\') path += L'\\';
    return path + kRbFolderDescriptorName;
}

} // namespace

void InitItemHeader(RBITEMHEADER* header)
{
    memcpy(header->magic, kMagic, sizeof kMagic);
    header->kind = eRbKindFile;
    header->reserved = 0;
}

BOOL IsValidItemHeader(const RBITEMHEADER& header)
{
    // The magic has no terminator, so it is compared as a block of memory and not as a string.
    return !memcmp(header.magic, kMagic, sizeof kMagic) &&
           (header.kind == eRbKindFile || header.kind == eRbKindFolder);
}

void InitItemDescriptor(RBITEMDESCR* descriptor)
{
    memset(descriptor, 0, sizeof *descriptor);
    descriptor->format = 1;
    GetSystemTime(&descriptor->moved);
}

void EncodeItemHeader(const RBITEMHEADER& header, BYTE out[kRbHeaderSize])
{
    for (int i = 0; i < 5; ++i) {
        out[2 * i] = (BYTE)header.magic[i];
        out[2 * i + 1] = (BYTE)(header.magic[i] >> 8);
    }
    out[10] = header.kind;
    // Writes zero whatever header.reserved holds, while decoding keeps the byte it finds.
    out[11] = 0;
}

void DecodeItemHeader(const BYTE in[kRbHeaderSize], RBITEMHEADER* header)
{
    for (int i = 0; i < 5; ++i) header->magic[i] = (wchar_t)(in[2 * i] | (in[2 * i + 1] << 8));
    header->kind = in[10];
    header->reserved = in[11];
}

void EncodeItemDescriptor(const RBITEMDESCR& descriptor, BYTE out[kRbDescriptorSize])
{
    memset(out, 0, kRbDescriptorSize);
    // The table's accessors take a non-const reference because decoding stores through them. Here
    // the fields are only read, so the caller's descriptor doesn't change.
    RBITEMDESCR& d = const_cast<RBITEMDESCR&>(descriptor);
    for (const Word& word : kWords) Put32(out + word.offset, *word.field(d));
    PutText(out + kFindNameOffset, descriptor.findData.cFileName, MAX_PATH);
    // SYSTEMTIME is eight consecutive WORDs beginning with wYear, so the time is walked as an
    // array and fills 16 bytes.
    const WORD* moved = &descriptor.moved.wYear;
    for (int i = 0; i < 8; ++i) {
        out[kMovedOffset + 2 * i] = (BYTE)moved[i];
        out[kMovedOffset + 2 * i + 1] = (BYTE)(moved[i] >> 8);
    }
    PutText(out + kSourcePathOffset, descriptor.sourcePath, kRbPathChars);
}

void DecodeItemDescriptor(const BYTE in[kRbDescriptorSize], RBITEMDESCR* descriptor)
{
    // Fields outside the file layout, such as the alternate file name, are not assigned below and
    // get their zeros here.
    memset(descriptor, 0, sizeof *descriptor);
    for (const Word& word : kWords) *word.field(*descriptor) = Le32(in + word.offset);
    GetText(in + kFindNameOffset, descriptor->findData.cFileName, MAX_PATH);
    WORD* moved = &descriptor->moved.wYear;
    for (int i = 0; i < 8; ++i) moved[i] = (WORD)(in[kMovedOffset + 2 * i] | (in[kMovedOffset + 2 * i + 1] << 8));
    GetText(in + kSourcePathOffset, descriptor->sourcePath, kRbPathChars);
}

BOOL WriteItemHeader(HANDLE file, const RBITEMHEADER& header)
{
    BYTE bytes[kRbHeaderSize];
    EncodeItemHeader(header, bytes);
    return WriteExactly(file, bytes, sizeof bytes);
}

BOOL WriteItemDescriptor(HANDLE file, const RBITEMDESCR& descriptor)
{
    BYTE bytes[kRbDescriptorSize];
    EncodeItemDescriptor(descriptor, bytes);
    return WriteExactly(file, bytes, sizeof bytes);
}

BOOL ReadItemHeader(HANDLE file, RBITEMHEADER* header)
{
    BYTE bytes[kRbHeaderSize];
    // Returns before decoding, so the caller's header keeps its old contents after a failed or
    // short read.
    if (!ReadExactly(file, bytes, sizeof bytes)) return FALSE;
    DecodeItemHeader(bytes, header);
    return TRUE;
}

BOOL ReadItemDescriptor(HANDLE file, RBITEMDESCR* descriptor)
{
    BYTE bytes[kRbDescriptorSize];
    if (!ReadExactly(file, bytes, sizeof bytes)) return FALSE;
    DecodeItemDescriptor(bytes, descriptor);
    return TRUE;
}

BOOL WriteFolderDescriptor(const wchar_t* folder, const RBITEMDESCR& descriptor)
{
    // CREATE_NEW fails when the folder already has a descriptor, so an earlier record is never
    // overwritten.
    HANDLE file = CeCreateFile(DescriptorPath(folder).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    BOOL ok = WriteItemDescriptor(file, descriptor);
    // The close comes first in the condition so that it also runs after a failed write. A failed
    // close turns the result to FALSE as well.
    return CeCloseHandle(file) && ok;
}

BOOL ReadFolderDescriptor(const wchar_t* folder, RBITEMDESCR* descriptor)
{
    HANDLE file =
        CeCreateFile(DescriptorPath(folder).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    BOOL ok = ReadItemDescriptor(file, descriptor);
    CeCloseHandle(file);
    return ok;
}

BOOL HoldsRecordedSize(HANDLE item, const RBITEMDESCR& descriptor)
{
    LARGE_INTEGER size{};
    // The high half is widened before the shift, which would otherwise lose it: high 1 and low 5
    // give 4294967301.
    const ULONGLONG recorded =
        (ULONGLONG)descriptor.findData.nFileSizeHigh << 32 | descriptor.findData.nFileSizeLow;
    // The data starts at 12 + 1112 = 1124, so an item recorded as 100 bytes must be a file of
    // exactly 1224. A failed size query counts as a mismatch.
    return GetFileSizeEx(item, &size) && (ULONGLONG)size.QuadPart == kRbItemDataOffset + recorded;
}

BOOL IsPlainItemName(const wchar_t* name)
{
    // The null test must come first, as the later ones read the string.
    if (!name || !*name || !wcscmp(name, L".") || !wcscmp(name, L"..")) return FALSE;
    return wcspbrk(name, L"\\/:") == nullptr;
}

BOOL IsRestorableDescriptor(const RBITEMDESCR& descriptor)
{
    // The length test needs a terminated path, which DecodeItemDescriptor provides. The first
    // reserved word is deliberately left out of the test by index: only [1] and [2] count.
    return wcslen(descriptor.sourcePath) >= 2 && descriptor.reserved[1] == 0 && descriptor.reserved[2] == 0;
}
