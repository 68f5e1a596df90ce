// The ZIP writer: local headers rewritten after the data, raw deflate through zlib, the central directory.
#include "explorer/storage/ZipWriter.h"

#include "explorer/storage/ZipEntryText.h"
#include "explorer/storage/ZipTimes.h"
#include "explorer/storage/ZipTransfer.h"
#include "platform/wince/DeviceFileData.h"
#include "platform/wince/DeviceIo.h"
#include "platform/fat/DosTime.h"

#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Result sets this on every create, set, add and close call. The error below is cleared at the
// start of those calls and set only by WriteOut.
DWORD g_lastWriterError = 0;
DWORD g_lastWriteError = 0;
constexpr size_t kPendingLimit = 64 * 1024;

DWORD Result(DWORD code)
{
    g_lastWriterError = code;
    return code;
}

// Stores byte by byte, low byte first, so the target needs no alignment; the time fields of the
// extra blocks sit at odd offsets.
void Put16(BYTE* at, WORD value)
{
    at[0] = (BYTE)value;
    at[1] = (BYTE)(value >> 8);
}

void Put32(BYTE* at, DWORD value)
{
    Put16(at, (WORD)value);
    Put16(at + 2, (WORD)(value >> 16));
}

// The values of one entry's central header.
struct ZipEntryRecord {
    WORD flags = 0, method = 0, internalAttributes = 0;
    DWORD dosDateTime = 0, crc = 0, compressedSize = 0, size = 0, externalAttributes = 0;
    DWORD writeTime = 0, accessTime = 0, creationTime = 0;  // Unix seconds
    std::string name;
    ULONGLONG offset = 0;
};

// State of one archive being written. Each entry goes through Begin, a provisional local header,
// its data, and Finish, which rewrites the header and records the entry; WriteDirectory later
// turns the records into the central directory. Outside a failed call, position equals flushed
// plus pending.size(), and the file pointer stands at flushed.
struct ZipWriter {
    HANDLE file = INVALID_HANDLE_VALUE;
    ULONGLONG position = 0;
    // Once set it stays set, and Begin then refuses every further entry.
    DWORD error = 0;
    BOOL closed = FALSE;
    int level = 6;
    std::vector<ZipEntryRecord> entries;
    ULONGLONG directorySize = 0;  // bytes of the central headers of the entries so far
    z_stream deflater{};
    BOOL deflaterReady = FALSE;
    CZipProgressCallback* progress = nullptr;

    // Bytes written but still held here, from file offset "flushed" on; small entries then cost no call to
    // the system each, and their headers are rewritten in place.
    std::vector<BYTE> pending;
    ULONGLONG flushed = 0;

    // Writes to the archive file through the device (a full card refuses); the platform's error is kept.
    BOOL WriteOut(const void* data, DWORD size)
    {
        DWORD written = 0;
        const BOOL ok = CeWriteFile(file, data, size, &written, nullptr);
        if (ok && written == size) return TRUE;
        g_lastWriteError = ok ? ERROR_WRITE_FAULT : GetLastError();
        return FALSE;
    }

    BOOL Flush()
    {
        // On failure pending and flushed stay as they were, so offsets still map to the right
        // bytes when CutBack runs.
        if (!pending.empty() && !WriteOut(pending.data(), (DWORD)pending.size())) return FALSE;
        flushed += pending.size();
        pending.clear();
        return TRUE;
    }

    BOOL Write(const void* data, DWORD size)
    {
        // Held bytes go out first when the new block would not fit, which also keeps the order for
        // large blocks that bypass pending. With 65,000 bytes held, a block of 1,000 flushes the
        // 65,000 and is then held alone.
        if (pending.size() + size > kPendingLimit && !Flush()) return FALSE;
        if (size >= kPendingLimit) {
            if (!WriteOut(data, size)) return FALSE;
            flushed += size;
        } else {
            const BYTE* bytes = static_cast<const BYTE*>(data);
            pending.insert(pending.end(), bytes, bytes + size);
        }
        position += size;
        return TRUE;
    }

    BOOL Seek(ULONGLONG to)
    {
        LARGE_INTEGER at;
        at.QuadPart = (LONGLONG)to;
        return SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
    }

    // Writes bytes over earlier output at the given offset.
    DWORD Rewrite(ULONGLONG at, const BYTE* data, DWORD size)
    {
        // A header is added by a single Write and Flush empties pending completely, so a header
        // lies either wholly in pending or wholly in the file, never across both.
        if (at >= flushed) {
            memcpy(pending.data() + (at - flushed), data, size);
            return eZipOk;
        }
        if (!Flush()) return eZipWriteFailed;
        if (!Seek(at)) return eZipCannotSeek;
        if (!WriteOut(data, size)) return eZipWriteFailed;
        // Later output is appended at the file pointer, so it has to return to the end of what was
        // flushed.
        return Seek(flushed) ? eZipOk : eZipCannotSeek;
    }

    // Drops what an entry that failed wrote, so the file ends with the last complete entry.
    void CutBack(ULONGLONG to)
    {
        // The entry's start is still in memory, so shortening pending is enough and the file is
        // not touched.
        if (to >= flushed) {
            pending.resize((size_t)(to - flushed));
            position = to;
            return;
        }
        pending.clear();
        // SetEndOfFile cuts at the file pointer, hence the seek first. The pointer is then also
        // where the next entry begins.
        if (Seek(to) && SetEndOfFile(file)) position = flushed = to;
    }

    // The run both headers share: flags, method, time, CRC, both sizes and the name's length.
    static void EntryFields(const ZipEntryRecord& entry, BYTE* at)
    {
        Put16(at, entry.flags);
        Put16(at + 2, entry.method);
        Put32(at + 4, entry.dosDateTime);
        Put32(at + 8, entry.crc);
        Put32(at + 12, entry.compressedSize);
        Put32(at + 16, entry.size);
        Put16(at + 20, (WORD)entry.name.size());
    }

    void LocalHeader(const ZipEntryRecord& entry, BYTE* header, BYTE* extra) const
    {
        Put32(header, kZipLocalSignature);
        Put16(header + 4, kZipVersionNeeded);
        EntryFields(entry, header + 6);
        Put16(header + 28, kZipLocalExtraSize);
        extra[0] = 'U';
        extra[1] = 'T';
        // 13 is the flags byte plus three times of 4 bytes; the flags value 7 announces all three.
        Put16(extra + 2, 13);
        extra[4] = 7;
        Put32(extra + 5, entry.writeTime);
        Put32(extra + 9, entry.accessTime);
        Put32(extra + 13, entry.creationTime);
    }

    BOOL WriteLocalHeader(const ZipEntryRecord& entry)
    {
        BYTE header[kZipLocalHeaderSize], extra[kZipLocalExtraSize];
        LocalHeader(entry, header, extra);
        return Write(header, sizeof header) && Write(entry.name.data(), (DWORD)entry.name.size()) &&
               Write(extra, sizeof extra);
    }

    BOOL WriteCentralHeader(const ZipEntryRecord& entry)
    {
        // Zeroed because the comment length and disk number at bytes 32 to 35 are not set below.
        BYTE header[kZipCentralHeaderSize] = {}, extra[kZipCentralExtraSize];
        Put32(header, kZipCentralSignature);
        Put16(header + 4, kZipVersionMadeBy);
        Put16(header + 6, kZipVersionNeeded);
        EntryFields(entry, header + 8);
        Put16(header + 30, kZipCentralExtraSize);
        Put16(header + 36, entry.internalAttributes);
        Put32(header + 38, entry.externalAttributes);
        Put32(header + 42, (DWORD)entry.offset);
        extra[0] = 'U';
        extra[1] = 'T';
        // Length 5 leaves room for the flags byte and the write time only. The flags still say 7,
        // describing the local block, so a reader must go by the length, as ParseZipUnixTimes
        // does.
        Put16(extra + 2, 5);
        extra[4] = 7;
        Put32(extra + 5, entry.writeTime);
        return Write(header, sizeof header) && Write(entry.name.data(), (DWORD)entry.name.size()) &&
               Write(extra, sizeof extra);
    }

    // Bytes of the entry's header, data and directory record past 4 GB, counting the records still to come.
    BOOL WouldPassLimit(ULONGLONG dataSize, size_t nameSize) const
    {
        // The name counts twice because it is stored in both the local and the central header. For
        // a deflated entry dataSize is the size before compression, an estimate that AddFile
        // checks again against the real position.
        ULONGLONG end = position + kZipLocalHeaderSize + nameSize + kZipLocalExtraSize + dataSize + directorySize +
                        kZipCentralHeaderSize + nameSize + kZipCentralExtraSize + kZipEndRecordSize;
        return end > kZipMaxOffset;
    }

    // Checks the request and fills in name, flags, method and offset. Nothing is written here, so
    // a refusal leaves the archive as it was.
    DWORD Begin(ZipEntryRecord& entry, const wchar_t* name, BOOL folder)
    {
        if (error) return eZipWriterFailed;
        if (closed) return eZipClosed;
        if (!name || !*name) return eZipBadArgument;
        if (entries.size() >= kZipMaxEntries) return eZipTooManyEntries;
        BOOL utf8;
        entry.name = EncodeZipName(name, utf8);
        if (folder && entry.name.back() != '/') entry.name += '/';
        // Counted in characters, as the reader counts them.
        int characters = MultiByteToWideChar(CP_UTF8, 0, entry.name.data(), (int)entry.name.size(), nullptr, 0);
        if (characters > kZipMaxName) return eZipNameTooLong;
        // Bit 0x8 marks the CRC and sizes in the local header as not final; Finish clears it once
        // they are known, so the central header never carries it.
        entry.flags = 0x8 | (utf8 ? kZipFlagUtf8 : 0);
        entry.method = folder || level == 0 || IsZipStoredExtension(name) ? 0 : 8;
        entry.offset = position;
        return eZipOk;
    }

    // One deflater serves all entries: the first call allocates it and later ones reset it, which
    // keeps its memory. Negative window bits give raw deflate without the zlib wrapper, as ZIP
    // needs.
    BOOL StartDeflate()
    {
        int zlibLevel = level >= 8 ? 9 : level;
        if (!deflaterReady) {
            if (deflateInit2(&deflater, zlibLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return FALSE;
            deflaterReady = TRUE;
            return TRUE;
        }
        // The level may have been changed since the previous entry, so it is set again after the
        // reset.
        return deflateReset(&deflater) == Z_OK && deflateParams(&deflater, zlibLevel, Z_DEFAULT_STRATEGY) == Z_OK;
    }

    // Runs the deflater over input (flush Z_FINISH at the end) and writes what it gives.
    BOOL Deflate(BYTE* input, DWORD size, int flush, BYTE* output, DWORD outputSize, DWORD& compressed)
    {
        deflater.next_in = input;
        deflater.avail_in = size;
        for (;;) {
            deflater.next_out = output;
            deflater.avail_out = outputSize;
            int status = deflate(&deflater, flush);
            // Other codes are not failures here: Z_BUF_ERROR only says that no progress was
            // possible, which happens when the previous round filled the output exactly and
            // nothing was left.
            if (status == Z_STREAM_ERROR) return FALSE;
            DWORD produced = outputSize - deflater.avail_out;
            if (produced && !Write(output, produced)) return FALSE;
            compressed += produced;
            // Room left in the output means zlib has taken all the input. At the end of the data
            // this is not enough, and the loop runs until the stream's last block is out.
            if (flush == Z_FINISH ? status == Z_STREAM_END : deflater.avail_out != 0) return TRUE;
        }
    }

    // Reads the source to its end through the entry's method: 0, eZipWriteFailed on a failed write or coder,
    // eZipSourceSize when the progress callback stopped it (asked at every chunk, and once for an empty source).
    DWORD CopyData(HANDLE source, ZipEntryRecord& entry, ULONGLONG& read)
    {
        BYTE* input = ZipDataBuffer();
        BYTE* output = ZipCoderBuffer();
        DWORD chunk = kZipChunk;
        if (entry.method == 8 && !StartDeflate()) return eZipWriteFailed;
        DWORD crc = crc32(0, nullptr, 0), compressed = 0;
        for (;;) {
            DWORD got = 0;
            // A failed read ends the loop just as the end of the file does; AddFile then notices
            // the missing bytes by comparing read with the announced size.
            if (!ReadFile(source, input, chunk, &got, nullptr)) break;
            // For a source of 100 bytes the callback gets 100 and is not asked again at the end;
            // for an empty one it gets 0 once. It runs while the chunk waits in the shared
            // transfer buffer, so it must not use that buffer.
            if (progress && (got || !read) && !progress->OnBytesRead(got)) return eZipSourceSize;
            if (got == 0) break;
            read += got;
            crc = crc32(crc, input, got);
            if (entry.method == 8 ? !Deflate(input, got, Z_NO_FLUSH, output, chunk, compressed)
                                  : !Write(input, got))
                return eZipWriteFailed;
            if (entry.method == 0) compressed += got;
        }
        if (entry.method == 8) {
            // Even an empty source needs this call, since a deflate stream has to be closed by a
            // final block.
            if (!Deflate(input, 0, Z_FINISH, output, chunk, compressed)) return eZipWriteFailed;
            // zlib's own guess whether the data is text; stored entries keep 0.
            entry.internalAttributes = deflater.data_type == Z_TEXT ? 1 : 0;
        }
        entry.crc = crc;
        entry.compressedSize = compressed;
        return eZipOk;
    }

    // Completes an entry whose data is written. Only the fixed header is rewritten, because the
    // name and times behind it have not changed. The entry is recorded after that succeeds, so the
    // directory lists no entry with a provisional header.
    DWORD Finish(ZipEntryRecord& entry)
    {
        entry.flags &= (WORD)~0x8;
        if (entry.method == 8) entry.flags |= level >= 8 ? kZipFlagMaximum : level <= 2 ? kZipFlagFast : 0;
        BYTE header[kZipLocalHeaderSize], extra[kZipLocalExtraSize];
        LocalHeader(entry, header, extra);
        DWORD code = Rewrite(entry.offset, header, sizeof header);
        if (code == eZipOk) {
            entries.push_back(entry);
            // Must match what WriteCentralHeader writes for an entry, as WouldPassLimit relies on
            // this sum.
            directorySize += kZipCentralHeaderSize + entry.name.size() + kZipCentralExtraSize;
        }
        return code;
    }

    // Everything that can be refused beforehand is checked before the local header is written, so
    // those returns need no CutBack. From the header on, every failure cuts the entry off again.
    DWORD AddFile(const wchar_t* name, const wchar_t* sourcePath, const WIN32_FILE_ATTRIBUTE_DATA* facts)
    {
        ZipEntryRecord entry;
        DWORD begun = Begin(entry, name, FALSE);
        if (begun != eZipOk) return begun;
        HANDLE source = CeCreateFile(sourcePath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (source == INVALID_HANDLE_VALUE) return eZipOpenFailed;
        WIN32_FILE_ATTRIBUTE_DATA about;
        if (facts) {
            about = *facts;
        } else {
            BY_HANDLE_FILE_INFORMATION read;
            if (!GetFileInformationByHandle(source, &read)) {
                CloseHandle(source);
                return eZipOpenFailed;
            }
            about = {read.dwFileAttributes, read.ftCreationTime, read.ftLastAccessTime, read.ftLastWriteTime,
                     read.nFileSizeHigh, read.nFileSizeLow};
        }
        // This size is a promise the data must keep: if facts came from an earlier walk and the
        // file has changed length since, the entry fails with eZipSourceSize.
        ULONGLONG announced = (ULONGLONG)about.nFileSizeHigh << 32 | about.nFileSizeLow;
        if (announced > 0xFFFFFFFFull || WouldPassLimit(announced, entry.name.size())) {
            CloseHandle(source);
            return eZipTooLarge;
        }
        // Keeps the read-only, hidden, system, directory and archive bits. The upper half gets a
        // Unix mode: a regular file readable by its owner, and writable unless read-only. A plain
        // file with the archive bit gives 0x81800020, a read-only one 0x81000021.
        DWORD dosBits = about.dwFileAttributes & 0x37;
        DWORD mode = ((dosBits & FILE_ATTRIBUTE_DIRECTORY) ? 0x4100 : 0x8100) |
                     ((dosBits & FILE_ATTRIBUTE_READONLY) ? 0 : 0x80);
        entry.externalAttributes = mode << 16 | dosBits;
        entry.writeTime = FileTimeToUnixTime(about.ftLastWriteTime);
        entry.accessTime = FileTimeToUnixTime(about.ftLastAccessTime);
        entry.creationTime = FileTimeToUnixTime(about.ftCreationTime);
        entry.dosDateTime = FileTimeToDosDateTime(about.ftLastWriteTime);
        entry.size = (DWORD)announced;
        // Provisional values; a deflated entry's compressed size and each entry's CRC are only
        // known after CopyData.
        entry.compressedSize = entry.method == 0 ? entry.size : 0;

        if (!WriteLocalHeader(entry)) {
            CloseHandle(source);
            CutBack(entry.offset);
            return error = eZipWriteFailed;
        }
        ULONGLONG read = 0;
        DWORD code = CopyData(source, entry, read);
        CloseHandle(source);
        // The length is compared first, then the true end of the data, and only an entry passing
        // both reaches Finish.
        if (code == eZipOk) code = read != announced ? eZipSourceSize : position > kZipMaxOffset ? eZipTooLarge : Finish(entry);
        if (code != eZipOk) {
            CutBack(entry.offset);
            // Only output failures block the writer for good. After a cancel, a changed source or
            // an entry that grew too large, further files can still be added.
            if (code == eZipWriteFailed || code == eZipCannotSeek) error = code;
        }
        return code;
    }

    // A folder is a header without data, so CRC and sizes stay 0 and the progress callback is not
    // asked. It takes the current time, as no source is given.
    DWORD AddFolder(const wchar_t* name)
    {
        ZipEntryRecord entry;
        DWORD begun = Begin(entry, name, TRUE);
        if (begun != eZipOk) return begun;
        if (WouldPassLimit(0, entry.name.size())) return eZipTooLarge;
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        // The upper half is a Unix directory with full owner rights, the low byte the DOS
        // directory bit.
        entry.externalAttributes = 0x41C00010;
        entry.writeTime = entry.accessTime = entry.creationTime = FileTimeToUnixTime(now);
        entry.dosDateTime = FileTimeToDosDateTime(now);
        if (!WriteLocalHeader(entry)) {
            CutBack(entry.offset);
            return error = eZipWriteFailed;
        }
        // Still needed without data, to clear bit 0x8 and to record the entry.
        DWORD code = Finish(entry);
        if (code != eZipOk) error = code;
        return code;
    }

    DWORD WriteDirectory()
    {
        if (closed) return eZipOk;
        // Set before writing, so a second call writes nothing even if this one fails, and Begin
        // refuses new entries.
        closed = TRUE;
        ULONGLONG start = position;
        for (const ZipEntryRecord& entry : entries)
            if (!WriteCentralHeader(entry)) return eZipWriteFailed;
        if (position + kZipEndRecordSize > kZipMaxOffset) return eZipTooLarge;
        BYTE end[kZipEndRecordSize] = {};
        Put32(end, kZipEndSignature);
        // Begin's limit on the number of entries keeps the count within 16 bits. Both fields hold
        // the same number, as the archive is a single volume.
        Put16(end + 8, (WORD)entries.size());
        Put16(end + 10, (WORD)entries.size());
        // Taken before the end record is written, so the size covers the central headers only.
        Put32(end + 12, (DWORD)(position - start));
        Put32(end + 16, (DWORD)start);
        // The last records may still be held in pending, so the archive is complete only after
        // this Flush.
        return Write(end, sizeof end) && Flush() ? eZipOk : eZipWriteFailed;
    }
};

// Every call on a handle starts here. The kind is checked before the cast because the object
// pointer does not tell a writer from a reader.
ZipWriter* WriterOf(ZIPHANDLE* handle, DWORD& code)
{
    g_lastWriteError = 0;
    code = !handle ? eZipBadArgument : handle->kind != eZipWriterKind ? eZipWrongKind : eZipOk;
    return code == eZipOk ? static_cast<ZipWriter*>(handle->object) : nullptr;
}

}  // namespace

ZIPHANDLE* ZipWriterCreate(const wchar_t* path, const char* password)
{
    g_lastWriteError = 0;
    // Refused before the file is opened, since CREATE_ALWAYS would already have emptied an
    // existing archive. An empty password counts as none.
    if (password && *password) {
        Result(eZipBadArgument);
        return nullptr;
    }
    HANDLE file = path ? CeCreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)
                       : INVALID_HANDLE_VALUE;
    if (file == INVALID_HANDLE_VALUE) {
        Result(eZipOpenFailed);
        return nullptr;
    }
    auto* writer = new ZipWriter;
    writer->file = file;
    Result(eZipOk);
    return new ZIPHANDLE{eZipWriterKind, writer};
}

DWORD ZipWriterSetLevel(ZIPHANDLE* handle, int level)
{
    DWORD code;
    ZipWriter* writer = WriterOf(handle, code);
    if (!writer) return Result(code);
    if (level < 0 || level > 9) return Result(eZipBadArgument);
    // Read anew for each entry, so a change applies from the next one added.
    writer->level = level;
    return Result(eZipOk);
}

DWORD ZipWriterSetProgress(ZIPHANDLE* handle, CZipProgressCallback* callback)
{
    DWORD code;
    ZipWriter* writer = WriterOf(handle, code);
    if (!writer) return Result(code);
    // Kept as a plain pointer and never deleted here: the callback must outlive the adds that use
    // it, and NULL turns reporting off.
    writer->progress = callback;
    return Result(eZipOk);
}

DWORD ZipWriterAddFile(ZIPHANDLE* handle, const wchar_t* name, const wchar_t* sourcePath,
                       const WIN32_FILE_ATTRIBUTE_DATA* facts)
{
    DWORD code;
    ZipWriter* writer = WriterOf(handle, code);
    return Result(writer ? writer->AddFile(name, sourcePath, facts) : code);
}

DWORD ZipWriterAddFolder(ZIPHANDLE* handle, const wchar_t* name)
{
    DWORD code;
    ZipWriter* writer = WriterOf(handle, code);
    return Result(writer ? writer->AddFolder(name) : code);
}

// A writer handle is freed whatever the directory's result, so it must not be used again after an
// error either. A null handle or one of another kind is returned untouched with its code.
DWORD ZipWriterClose(ZIPHANDLE* handle)
{
    DWORD code;
    ZipWriter* writer = WriterOf(handle, code);
    if (!writer) return Result(code);
    code = writer->WriteDirectory();
    // Archives with no deflated entry never set up the deflater, so there is nothing to release.
    if (writer->deflaterReady) deflateEnd(&writer->deflater);
    CeCloseHandle(writer->file);
    delete writer;
    delete handle;
    return Result(code);
}

DWORD ZipWriterGetLastError() { return g_lastWriterError; }

// Does not go through WriterOf, so asking for the error does not clear it.
DWORD ZipWriterGetWriteError() { return g_lastWriteError; }
