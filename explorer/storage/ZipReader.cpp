// The ZIP reader facade over minizip: positioning, entry descriptions, entry data in chunks.
#include "explorer/storage/ZipReader.h"

#include "explorer/storage/ZipEntryText.h"
#include "explorer/storage/ZipReadFile.h"
#include "explorer/storage/ZipTimes.h"
#include "explorer/storage/ZipWriter.h"
#include "platform/fat/DosTime.h"
#include "platform/wince/DeviceIo.h"

#include <unzip.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

DWORD g_lastReaderError = 0;

DWORD Fail(DWORD code)
{
    g_lastReaderError = code;
    return code;
}

struct ZipReader {
    unzFile archive = nullptr;
    std::string password;
    BOOL hasPassword = FALSE;
    int count = 0;
    int current = 0;                     // minizip's current entry
    std::vector<unz64_file_pos> places;  // directory places of the entries stepped over so far
    int openIndex = -1;                  // entry whose data is open
    int cachedIndex = -1;
    ZIPITEMINFO cached{};
    WORD cachedFlags = 0, cachedMethod = 0;
    DWORD cachedResult = eZipOk;
    ULONGLONG cachedSize = 0, openSize = 0, openDone = 0;  // stated size and bytes read so far of the open entry

    void CloseEntry()
    {
        if (openIndex >= 0) unzCloseCurrentFile(archive);
        openIndex = -1;
    }

    BOOL Position(int index)
    {
        CloseEntry();
        if (index == current) return TRUE;
        if (index < (int)places.size()) {
            if (unzGoToFilePos64(archive, &places[index]) != UNZ_OK) return FALSE;
            current = index;
            return TRUE;
        }
        if (index < current) {
            if (unzGoToFirstFile(archive) != UNZ_OK) return FALSE;
            current = 0;
        }
        while (current < index) {
            Remember();
            if (unzGoToNextFile(archive) != UNZ_OK) return FALSE;
            ++current;
        }
        return TRUE;
    }

    void Remember()
    {
        if (current != (int)places.size()) return;
        unz64_file_pos place;
        if (unzGetFilePos64(archive, &place) == UNZ_OK) places.push_back(place);
    }

    DWORD Describe(int index, ZIPITEMINFO& info)
    {
        if (index == cachedIndex) {
            info = cached;
            return cachedResult;
        }
        if (!Position(index)) return eZipBadLocalHeader;
        Remember();
        unz_file_info64 entry;
        char name[4 * kZipMaxName + 1];
        if (unzGetCurrentFileInfo64(archive, &entry, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
            return eZipBadLocalHeader;
        std::vector<BYTE> extra(entry.size_file_extra + 1);
        if (entry.size_file_extra &&
            unzGetCurrentFileInfo64(archive, nullptr, nullptr, 0, extra.data(), entry.size_file_extra, nullptr, 0) !=
                UNZ_OK)
            return eZipBadExtraField;
        size_t nameLength = entry.size_filename < sizeof name - 1 ? entry.size_filename : sizeof name - 1;
        BOOL cut = FALSE;
        CString stored = DecodeZipName(name, nameLength, (WORD)entry.flag, &cut);
        CString clean = CleanZipEntryName(stored);
        cut |= entry.size_filename > nameLength;

        ZIPITEMINFO out{};
        out.index = index;
        // A name that cleans to nothing is described as stored, so a message can name it.
        wcsncpy(out.name, clean.IsEmpty() ? stored : clean, kZipMaxName);
        out.attributes = ZipEntryAttributes(entry.external_fa, (WORD)entry.version);
        if (IsZipFolderEntry(out.name, 0)) out.attributes |= FILE_ATTRIBUTE_DIRECTORY;
        out.compressedSize = entry.compressed_size;
        out.size = entry.uncompressed_size;
        FILETIME dos{};
        DosDateTimeToUtc(HIWORD(entry.dosDate), LOWORD(entry.dosDate), dos);
        out.writeTime = out.accessTime = out.creationTime = dos;
        ApplyTimes(extra.data(), entry.size_file_extra, out);
        cached = out;
        cachedIndex = index;
        cachedFlags = (WORD)entry.flag;
        cachedMethod = (WORD)entry.compression_method;
        cachedSize = entry.uncompressed_size;
        cachedResult = cut                                             ? eZipNameTooLong
                     : clean.IsEmpty() || !IsCreatableZipName(clean) ? eZipBadName
                                                                     : eZipOk;
        info = out;
        return cachedResult;
    }

    static void ApplyTimes(const BYTE* extra, size_t size, ZIPITEMINFO& info)
    {
        ZipUnixTimes times;
        if (!ParseZipUnixTimes(extra, size, times)) return;
        if (times.hasWrite) info.writeTime = times.write;
        if (times.hasAccess) info.accessTime = times.access;
        if (times.hasCreation) info.creationTime = times.creation;
    }

    DWORD OpenData(int index)
    {
        ZIPITEMINFO info;
        DWORD described = Describe(index, info);
        if (described != eZipOk && described != eZipNameTooLong && described != eZipBadName) return described;
        if ((cachedFlags & kZipFlagEncrypted) && !hasPassword) return eZipEncrypted;
        // minizip hands other methods' bytes (bzip2) over undecompressed and unchecked.
        if (cachedMethod != 0 && cachedMethod != Z_DEFLATED) return eZipUnsupportedMethod;
        if (!Position(index)) return eZipBadLocalHeader;
        int opened = unzOpenCurrentFilePassword(archive, hasPassword ? password.c_str() : nullptr);
        if (opened != UNZ_OK) return opened == UNZ_BADZIPFILE ? eZipBadLocalHeader : eZipDataError;
        openIndex = index;
        openSize = cachedSize;
        openDone = 0;
        // The local field may carry the access and creation times the central one leaves out.
        BYTE extra[1024];
        int extraSize = unzGetLocalExtrafield(archive, extra, sizeof extra);
        if (extraSize > 0) ApplyTimes(extra, (size_t)extraSize, cached);
        return eZipOk;
    }

    // Closes the entry's data; a wrong CRC-32 shows here, once the whole entry was read. minizip compares it
    // only after the stated size, so data that ends before that size is found short here.
    DWORD FinishData()
    {
        BOOL whole = openDone == openSize;
        int closed = unzCloseCurrentFile(archive);
        openIndex = -1;
        return closed == UNZ_OK && whole ? eZipOk : eZipDataError;
    }
};

ZipReader* ReaderOf(ZIPHANDLE* handle, DWORD& code)
{
    code = !handle ? eZipBadArgument : handle->kind != eZipReaderKind ? eZipWrongKind : eZipOk;
    return code == eZipOk ? static_cast<ZipReader*>(handle->object) : nullptr;
}

// An archive without entries is its end record alone; minizip never looks for that record at offset 0.
BOOL IsBareEndRecord(const wchar_t* path)
{
    HANDLE file = CeCreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    BYTE record[kZipEndRecordSize + 1];
    DWORD got = 0;
    BOOL read = ReadFile(file, record, sizeof record, &got, nullptr);
    CloseHandle(file);
    return read && got == kZipEndRecordSize && record[0] == 'P' && record[1] == 'K' && record[2] == 5 &&
           record[3] == 6 && record[10] == 0 && record[11] == 0;
}

WORD Get16(const BYTE* at) { return (WORD)(at[0] | at[1] << 8); }

DWORD Get32(const BYTE* at) { return Get16(at) | (DWORD)Get16(at + 2) << 16; }

ULONGLONG Get64(const BYTE* at) { return Get32(at) | (ULONGLONG)Get32(at + 4) << 32; }

// TRUE when two entries' bytes overlap: each entry's local header and data, from its offset on, must end
// before the next entry begins. Archives made to expand far past their size point many directory records at
// the same data. The records are read from the directory's bytes in order, as far as they are well formed
// (minizip judges the rest); sizes and offsets of 0xFFFFFFFF come from the ZIP64 field.
BOOL EntriesOverlap(const std::vector<BYTE>& directory, ZPOS64_T count)
{
    struct Span {
        ULONGLONG start, end;
    };
    std::vector<Span> spans;
    size_t at = 0;
    for (ZPOS64_T i = 0; i < count; ++i) {
        const BYTE* record = directory.data() + at;
        if (at + kZipCentralHeaderSize > directory.size() || Get32(record) != kZipCentralSignature) break;
        ULONGLONG compressed = Get32(record + 20), size = Get32(record + 24), offset = Get32(record + 42);
        size_t name = Get16(record + 28), extra = Get16(record + 30), comment = Get16(record + 32);
        size_t field = at + kZipCentralHeaderSize + name;
        size_t extraEnd = field + extra < directory.size() ? field + extra : directory.size();
        for (; field + 4 <= extraEnd; field += 4 + Get16(directory.data() + field + 2)) {
            if (Get16(directory.data() + field) != 1) continue;
            size_t value = field + 4;
            for (ULONGLONG* wide : {&size, &compressed, &offset}) {
                if (*wide != 0xFFFFFFFF || value + 8 > extraEnd) continue;
                *wide = Get64(directory.data() + value);
                value += 8;
            }
            break;
        }
        spans.push_back({offset, offset + kZipLocalHeaderSize + compressed});
        at += kZipCentralHeaderSize + name + extra + comment;
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    for (size_t i = 1; i < spans.size(); ++i)
        if (spans[i].start < spans[i - 1].end) return TRUE;
    return FALSE;
}

// TRUE when the directory, from its first record to the file's end, has room for the claimed entries (46
// bytes at least each) and no two entries overlap. An end record that lies about the count would otherwise
// cost a step per claimed entry in every later walk.
BOOL DirectoryIsSound(unzFile archive, const wchar_t* path, ZPOS64_T count)
{
    HANDLE file = CeCreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    LARGE_INTEGER length{};
    GetFileSizeEx(file, &length);
    ULONGLONG size = (ULONGLONG)length.QuadPart;
    unz64_file_pos first{};
    ULONGLONG start = unzGetFilePos64(archive, &first) == UNZ_OK ? first.pos_in_zip_directory : 0;
    BOOL sound = count <= 0x7FFFFFFF && start <= size && count <= (size - start) / kZipCentralHeaderSize;
    if (sound && count > 1) {
        // At most 64 MB of records are looked at (more than 65,535 entries with long names take).
        std::vector<BYTE> directory((size_t)std::min<ULONGLONG>(size - start, 64ull << 20));
        LARGE_INTEGER at;
        at.QuadPart = (LONGLONG)start;
        DWORD got = 0;
        if (SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
            ReadFile(file, directory.data(), (DWORD)directory.size(), &got, nullptr)) {
            directory.resize(got);
            sound = !EntriesOverlap(directory, count);
        }
    }
    CloseHandle(file);
    return sound;
}

}  // namespace

ZIPHANDLE* ZipReaderOpen(const wchar_t* path, const char* password)
{
    zlib_filefunc64_def files;
    FillZipReadFunctions(&files);
    unzFile archive = path ? unzOpen2_64(path, &files) : nullptr;
    unz_global_info64 global{};
    BOOL opened = archive && unzGetGlobalInfo64(archive, &global) == UNZ_OK &&
                  DirectoryIsSound(archive, path, global.number_entry);
    if (!opened) {
        if (archive) unzClose(archive);
        archive = nullptr;
        if (!path || !IsBareEndRecord(path)) {
            Fail(eZipOpenFailed);
            return nullptr;
        }
    }
    auto* reader = new ZipReader;
    reader->archive = archive;
    reader->count = (int)global.number_entry;
    if (password && *password) {
        reader->password = password;
        reader->hasPassword = TRUE;
    }
    g_lastReaderError = eZipOk;
    return new ZIPHANDLE{eZipReaderKind, reader};
}

DWORD ZipReaderGetItem(ZIPHANDLE* handle, int index, ZIPITEMINFO* info)
{
    DWORD code;
    ZipReader* reader = ReaderOf(handle, code);
    if (!reader || !info) return Fail(reader ? eZipBadArgument : code);
    if (index == -1) {
        *info = ZIPITEMINFO{};
        info->index = reader->count;
        return Fail(eZipOk);
    }
    if (index < 0 || index >= reader->count) return Fail(eZipBadArgument);
    return Fail(reader->Describe(index, *info));
}

DWORD ZipReaderUnzipItem(ZIPHANDLE* handle, int index, void* buffer, DWORD bufferSize, DWORD* read)
{
    if (read) *read = 0;
    DWORD code;
    ZipReader* reader = ReaderOf(handle, code);
    if (!reader || !buffer || !bufferSize) return Fail(reader ? eZipBadArgument : code);
    if (index != reader->openIndex) {
        reader->CloseEntry();
        if (index < 0 || index >= reader->count) return Fail(eZipBadArgument);
        DWORD opened = reader->OpenData(index);
        if (opened != eZipOk) return Fail(opened);
    }
    int got = unzReadCurrentFile(reader->archive, buffer, bufferSize);
    if (got < 0) {
        reader->CloseEntry();
        return Fail(eZipDataError);
    }
    if (read) *read = (DWORD)got;
    reader->openDone += (DWORD)got;
    if (got > 0 && !unzeof(reader->archive)) return Fail(eZipMoreData);
    return Fail(reader->FinishData());
}

DWORD ZipReaderClose(ZIPHANDLE* handle)
{
    DWORD code;
    ZipReader* reader = ReaderOf(handle, code);
    if (!reader) return code;
    reader->CloseEntry();
    if (reader->archive) unzClose(reader->archive);
    delete reader;
    delete handle;
    return g_lastReaderError;
}

BOOL IsZipReader(const ZIPHANDLE* handle) { return handle && handle->kind == eZipReaderKind; }

DWORD ZipReaderGetLastError() { return g_lastReaderError; }

DWORD ZipCloseHandle(ZIPHANDLE* handle)
{
    return IsZipReader(handle) ? ZipReaderClose(handle) : ZipWriterClose(handle);
}
