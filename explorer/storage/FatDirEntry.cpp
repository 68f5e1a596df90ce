// CFATHelper: short and long directory entries into a FATFINDDATA, name checksums, entry dumps.
#include "explorer/storage/FatDirEntry.h"

#include "explorer/core/AppLog.h"
#include "explorer/storage/ByteReader.h"
#include "explorer/storage/FATHelper.h"
#include "platform/fat/DosTime.h"
#include "platform/fat/FatLayout.h"

#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <tuple>

namespace {

struct FatTime {
    WORD value;
    const wchar_t* field;  // "DIR_CrtTime" or "DIR_WrtTime"
};

void DecodeDate(WORD date, SYSTEMTIME* t)
{
    t->wDay = date & 0x1F;
    t->wMonth = (date >> 5) & 0xF;
    t->wYear = (WORD)(1980 + (date >> 9));
}

void DecodeTime(const FatTime& time, SYSTEMTIME* t)
{
    t->wSecond = (WORD)(2 * (time.value & 0x1F));
    t->wMinute = (time.value >> 5) & 0x3F;
    t->wHour = time.value >> 11;
    if (t->wSecond > 58) LogWarn(L"  Warning, %s has an invalid wSecond member (%d)!", time.field, t->wSecond);
    if (t->wMinute > 59) LogWarn(L"  Warning, %s has an invalid wMinute member (%d)!", time.field, t->wMinute);
    if (t->wHour > 23) LogWarn(L"  Warning, %s has an invalid wHour member (%d)!", time.field, t->wHour);
}

// Sets text to count characters within the room it already has: a walk sets the same names for every entry.
void SetText(CString& text, const wchar_t* chars, int count)
{
    wmemcpy(text.GetBuffer(count), chars, count);
    text.ReleaseBuffer(count);
}

// A name field up to its first NUL, without its blank padding, into out (room for 15); returns its length.
int TrimmedChars(const BYTE* bytes, int count, wchar_t* out)
{
    const void* nul = memchr(bytes, 0, count);
    if (nul) count = (int)(static_cast<const BYTE*>(nul) - bytes);
    while (count > 0 && bytes[count - 1] == ' ') --count;
    int n = count ? MultiByteToWideChar(FatNameCodePage(), 0, reinterpret_cast<const char*>(bytes), count, out, 15) : 0;
    return n > 0 ? n : 0;
}

// The 8.3 name as shown: name and extension without their padding, a dot between them when there is an
// extension.
void SetShortNameText(CString& text, const BYTE* name)
{
    wchar_t shown[32], extension[16];
    int n = TrimmedChars(name, 8, shown);
    int e = TrimmedChars(name + 8, 3, extension);
    if (e) {
        shown[n++] = L'.';
        wmemcpy(shown + n, extension, e);
        n += e;
    }
    SetText(text, shown, n);
}

// The characters of a long-name entry: its three pieces (5, 6 and 2 UTF-16 characters), each cut at its first
// NUL and skipped when it starts with FFFF. Returns how many were written to out (at most 13).
int LongNameChars(CByteReader& r, wchar_t* out)
{
    static const struct {
        size_t offset;
        int count;
    } kPieces[] = {{kLdirName1, 5}, {kLdirName2, 6}, {kLdirName3, 2}};
    int n = 0;
    for (const auto& piece : kPieces) {
        if (r.U16(piece.offset) == 0xFFFF) continue;
        for (int i = 0; i < piece.count; ++i) {
            WORD c = r.U16(piece.offset + 2 * i);
            if (c == 0) break;
            out[n++] = (wchar_t)c;
        }
    }
    return n;
}

// Puts the entry's characters in front of the name gathered so far; a name of more entries or characters than
// a long name can have is refused (the 8.3 name stands), so a run of damaged entries costs no more than one name.
void AddLongNamePiece(FATFINDDATA* s, CByteReader& r)
{
    wchar_t piece[13];
    int n = LongNameChars(r, piece);
    if (s->bLongNameParts >= kMaxLongNameEntries) {
        LogError(L"  Error, a long name of more than %d entries, using the short name!", kMaxLongNameEntries);
        s->bLongNameRefused = 1;
    } else if (n > s->nLongNameStart) {
        LogError(L"  Error, a long name of more than %d characters, using the short name!", kMaxLongNameChars);
        s->bLongNameRefused = 1;
    } else {
        s->nLongNameStart -= n;
        wmemcpy(s->longNameChars + s->nLongNameStart, piece, n);
        ++s->bLongNameParts;
    }
}

void DumpFields(const wchar_t* kind, const FATFINDDATA* search, const BYTE* entry,
                const std::initializer_list<std::tuple<const wchar_t*, size_t, DWORD, BOOL>>& fields)
{
    LogNotice(L"Dumping %s dir entry %d of %s %d", kind, search->dwEntryIndex, search->bFixedRoot ? L"sector" : L"cluster",
              search->dwPosition);
    for (const auto& f : fields)
        LogNotice(std::get<0>(f), (const wchar_t*)CFATHelper::FormatBytes(entry + std::get<1>(f), std::get<2>(f), std::get<3>(f)));
}

} // namespace

BYTE CFATHelper::GetNameChecksum(const BYTE* name)
{
    BYTE sum = 0;
    for (int i = 0; i < 11; ++i) sum = (BYTE)(((sum & 1) << 7) + (sum >> 1) + name[i]);
    return sum;
}

void CFATHelper::ParseShortEntry(FATFINDDATA* s, const BYTE* entry)
{
    CByteReader r(entry, kDirEntrySize);
    s->bLongNameOrder = 0;
    BYTE name[11];
    memcpy(name, entry, sizeof name);
    if (name[0] == kDirKanjiE5) name[0] = kDirDeletedMarker;
    wchar_t wide[11];
    int n = MultiByteToWideChar(FatNameCodePage(), 0, reinterpret_cast<const char*>(name), 11, wide, 11);
    SetText(s->strShortName, wide, n > 0 ? n : 0);
    if (s->bLongNameRefused) s->bLongNamePresent = 0;
    if (s->bLongNamePresent)
        SetText(s->strLongName, s->longNameChars + s->nLongNameStart, kMaxLongNameChars - s->nLongNameStart);
    else
        SetShortNameText(s->strLongName, name);
    s->dwAttributes = r.U8(kDirAttr);
    s->dwFirstCluster = ((DWORD)r.U16(kDirFstClusHI) << 16) | r.U16(kDirFstClusLO);
    s->dwSizeHigh = 0;
    s->dwSizeLow = r.U32(kDirFileSize);

    // The fields hold the device's local time: each is given in UTC, as every other listing gives its times,
    // when the calendar holds it; otherwise that FILETIME stays as it was.
    SYSTEMTIME created = {};
    DecodeDate(r.U16(kDirCrtDate), &created);
    DecodeTime({r.U16(kDirCrtTime), L"DIR_CrtTime"}, &created);
    BYTE tenth = r.U8(kDirCrtTimeTenth);
    if (tenth > 199) LogWarn(L"  Warning, DIR_CrtTime has an invalid wMilliseconds member (%d)!", tenth);
    DWORD ms = tenth * 10u;
    if (ms >= 1000) {
        created.wSecond = (WORD)(created.wSecond + ms / 1000);
        ms %= 1000;
        if (created.wSecond > 59)
            LogWarn(L"  Warning, the DIR_CrtTime wSecond member became invalid after adjusting with DIR_CrtTimeTenth (%d)!",
                    created.wSecond);
    }
    created.wMilliseconds = (WORD)ms;
    LocalTimeToUtc(created, &s->ftCreated);
    SYSTEMTIME accessed = {};
    DecodeDate(r.U16(kDirLstAccDate), &accessed);
    LocalTimeToUtc(accessed, &s->ftAccessed);
    SYSTEMTIME written = {};
    DecodeDate(r.U16(kDirWrtDate), &written);
    DecodeTime({r.U16(kDirWrtTime), L"DIR_WrtTime"}, &written);
    LocalTimeToUtc(written, &s->ftWritten);

    if (s->bLongNamePresent) {
        BYTE sum = GetNameChecksum(entry);
        if (sum != s->bStoredChecksum) {
            LogWarn(L"  Warning, dir entry name checksum does not match, ChkSum=0x%x, Stored ChkSum=0x%x", sum,
                    s->bStoredChecksum);
            DumpShortEntry(s, entry);
        }
    }
}

void CFATHelper::ParseLongEntry(FATFINDDATA* s, const BYTE* entry)
{
    CByteReader r(entry, kDirEntrySize);
    BYTE order = r.U8(kLdirOrd);
    if (order & kLastLongEntry) {
        if (s->bLongNameOrder > 0)
            LogWarn(L"  Warning, LAST_LONG_ENTRY but the previous entity order did not finish (was at %d)", s->bLongNameOrder);
        s->bStoredChecksum = r.U8(kLdirChksum);
        s->strLongName.Empty();
        s->bLongNameParts = 0;
        s->bLongNameRefused = 0;
        s->nLongNameStart = kMaxLongNameChars;
    }
    s->bLongNameOrder = order & kLongOrderMask;
    s->bLongNamePresent = 1;
    if (!s->bLongNameRefused) AddLongNamePiece(s, r);
    bool dump = false;
    BYTE attr = r.U8(kLdirAttr);
    if (!(attr & kAttrLongNameMask)) {
        LogWarn(L"  Warning, LDIR_Attr is not ATTR_LONG_NAME (0x%x)", attr);
        dump = true;
    }
    if (r.U8(kLdirType)) {
        LogWarn(L"  Warning, LDIR_Type is not zero (0x%x)", r.U8(kLdirType));
        dump = true;
    }
    if (r.U16(kLdirFstClusLO)) {
        LogWarn(L"  Warning, LDIR_FstClusLO is not zero (0x%x)", r.U16(kLdirFstClusLO));
        dump = true;
    }
    if (dump) DumpLongEntry(s, entry);
}

CString CFATHelper::FormatBytes(const BYTE* bytes, DWORD count, BOOL withCharacters)
{
    if (!bytes || !count) return L"<null>";
    CString text, item;
    for (DWORD i = 0; i < count; ++i) {
        item.Format(i ? L" 0x%02x" : L"0x%02x", bytes[i]);
        text += item;
    }
    if (withCharacters) {
        text += L" [";
        for (DWORD i = 0; i < count; ++i) text += (bytes[i] >= 32 && bytes[i] <= 125) ? (wchar_t)bytes[i] : L'.';
        text += L"]";
    }
    return text;
}

void CFATHelper::DumpShortEntry(const FATFINDDATA* s, const BYTE* entry)
{
    DumpFields(L"SHORT", s, entry,
               {{L"  DIR_Name, %s", kDirName, 11, TRUE},          {L"  DIR_Attr, %s", kDirAttr, 1, FALSE},
                {L"  DIR_NTRes, %s", kDirNTRes, 1, FALSE},        {L"  DIR_CrtTimeTenth, %s", kDirCrtTimeTenth, 1, FALSE},
                {L"  DIR_CrtTime, %s", kDirCrtTime, 2, FALSE},    {L"  DIR_CrtDate, %s", kDirCrtDate, 2, FALSE},
                {L"  DIR_LstAccDate, %s", kDirLstAccDate, 2, FALSE}, {L"  DIR_FstClusHI, %s", kDirFstClusHI, 2, FALSE},
                {L"  DIR_WrtTime, %s", kDirWrtTime, 2, FALSE},    {L"  DIR_WrtDate, %s", kDirWrtDate, 2, FALSE},
                {L"  DIR_FstClusLO, %s", kDirFstClusLO, 2, FALSE}, {L"  DIR_FileSize, %s", kDirFileSize, 4, FALSE}});
}

void CFATHelper::DumpLongEntry(const FATFINDDATA* s, const BYTE* entry)
{
    DumpFields(L"LONG", s, entry,
               {{L"  LDIR_Ord, %s", kLdirOrd, 1, FALSE},           {L"  LDIR_Name1, %s", kLdirName1, 10, TRUE},
                {L"  LDIR_Attr, %s", kLdirAttr, 1, FALSE},         {L"  LDIR_Type, %s", kLdirType, 1, FALSE},
                {L"  LDIR_Chksum, %s", kLdirChksum, 1, FALSE},     {L"  LDIR_Name2, %s", kLdirName2, 12, TRUE},
                {L"  LDIR_FstClusLO, %s", kLdirFstClusLO, 2, FALSE}, {L"  LDIR_Name3, %s", kLdirName3, 4, TRUE}});
}
