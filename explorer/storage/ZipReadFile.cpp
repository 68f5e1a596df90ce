// The archive file under minizip, read through a window of its bytes.
#include "explorer/storage/ZipReadFile.h"

#include "platform/wince/DeviceIo.h"

#include <windows.h>

#include <cstring>

namespace {

// Gives minizip its file access as a set of callbacks over one ZipReadFile, made by OpenFile and
// freed by CloseStream. Seeking just moves a position; the system is called when Read finds that
// position outside the window. Failed reads set a flag that StreamError reports.
constexpr DWORD kWindow = 64 * 1024;

struct ZipReadFile {
    HANDLE file = INVALID_HANDLE_VALUE;
    ULONGLONG size = 0, position = 0;
    // The first windowLength bytes of window are the file's bytes from windowStart on; length 0
    // means an empty window.
    ULONGLONG windowStart = 0;
    DWORD windowLength = 0;
    // Stays set until the stream is closed.
    BOOL failed = FALSE;
    BYTE window[kWindow];

    // Reads at the position straight into target; the count read.
    DWORD ReadAt(ULONGLONG at, void* target, DWORD count)
    {
        LARGE_INTEGER offset;
        offset.QuadPart = (LONGLONG)at;
        DWORD got = 0;
        // The file pointer is set before each read, so it need not follow position. Reading at the
        // end succeeds with 0 bytes and is no failure.
        if (!SetFilePointerEx(file, offset, nullptr, FILE_BEGIN) || !ReadFile(file, target, count, &got, nullptr)) {
            failed = TRUE;
            return 0;
        }
        return got;
    }

    // Returns fewer bytes than asked at the file's end or after a failed read.
    uLong Read(void* target, uLong count)
    {
        BYTE* out = static_cast<BYTE*>(target);
        uLong done = 0;
        while (done < count && position < size) {
            if (position >= windowStart && position < windowStart + windowLength) {
                // With a window from 1,000 and the position at 1,010, copying starts at offset 10.
                DWORD offset = (DWORD)(position - windowStart);
                DWORD take = windowLength - offset;
                if (take > count - done) take = count - done;
                memcpy(out + done, window + offset, take);
                done += take;
                position += take;
                continue;
            }
            // Large reads (entry data) go straight to the caller; small ones fill the window.
            if (count - done >= kWindow / 2) {
                // 40,000 bytes outside the window are read directly; if it holds the first 10,000,
                // the other 30,000 are below 32,768 and refill it.
                DWORD got = ReadAt(position, out + done, count - done);
                done += got;
                position += got;
                break;
            }
            windowStart = position;
            windowLength = ReadAt(position, window, kWindow);
            // Without this stop a failed read would loop forever.
            if (windowLength == 0) break;
        }
        return done;
    }
};

voidpf ZCALLBACK OpenFile(voidpf, const void* name, int mode)
{
    // The archive is never opened for writing, which is why WriteStream takes 0 bytes.
    if (!name || (mode & ZLIB_FILEFUNC_MODE_WRITE)) return nullptr;
    HANDLE file = CeCreateFile(static_cast<const wchar_t*>(name), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER size;
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    if (!GetFileSizeEx(file, &size)) {
        CloseHandle(file);
        return nullptr;
    }
    auto* stream = new ZipReadFile;
    stream->file = file;
    stream->size = (ULONGLONG)size.QuadPart;
    return stream;
}

uLong ZCALLBACK ReadStream(voidpf, voidpf stream, void* buffer, uLong size)
{
    return static_cast<ZipReadFile*>(stream)->Read(buffer, size);
}

uLong ZCALLBACK WriteStream(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK TellStream(voidpf, voidpf stream) { return static_cast<ZipReadFile*>(stream)->position; }

long ZCALLBACK SeekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* file = static_cast<ZipReadFile*>(stream);
    ULONGLONG base = origin == ZLIB_FILEFUNC_SEEK_CUR ? file->position
                   : origin == ZLIB_FILEFUNC_SEEK_END ? file->size
                                                      : 0;
    if (origin != ZLIB_FILEFUNC_SEEK_SET && origin != ZLIB_FILEFUNC_SEEK_CUR && origin != ZLIB_FILEFUNC_SEEK_END)
        return -1;
    // May lie past the end, where Read returns 0.
    file->position = base + offset;
    return 0;
}

int ZCALLBACK CloseStream(voidpf, voidpf stream)
{
    auto* file = static_cast<ZipReadFile*>(stream);
    CloseHandle(file->file);
    delete file;
    return 0;
}

// Lets minizip tell a failed read from the end of the file.
int ZCALLBACK StreamError(voidpf, voidpf stream) { return static_cast<ZipReadFile*>(stream)->failed ? -1 : 0; }

}  // namespace

void FillZipReadFunctions(zlib_filefunc64_def* functions)
{
    functions->zopen64_file = OpenFile;
    functions->zread_file = ReadStream;
    functions->zwrite_file = WriteStream;
    functions->ztell64_file = TellStream;
    functions->zseek64_file = SeekStream;
    functions->zclose_file = CloseStream;
    functions->zerror_file = StreamError;
    // The callbacks ignore this argument; their state is in the stream.
    functions->opaque = nullptr;
}
