// The floor of the ZIP benchmark: the bare work of zipping and unzipping with zlib alone (a folder walk,
// raw deflate or inflate, CRC-32, local headers and a central directory; no names encoded, no checks
// beyond the CRC, no progress). Run by bench-zip beside zip_bench.
//   zip_floor create FOLDER ARCHIVE LEVEL | extract ARCHIVE TARGET | extract-work ARCHIVE TARGET
// (prints "milliseconds <t>")
#include <windows.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One input and one output chunk serve the whole process. AddTree recurses only before it starts
// on a file of its own, so a nested call never overwrites a chunk in use.
std::vector<BYTE> g_in(256 * 1024), g_out(256 * 1024 + 1024);

// Gathers small writes into large ones. position counts the bytes put, not those flushed, so it is
// the archive offset of the next byte even while data is pending. Nothing flushes on destruction:
// the owner calls Flush before closing the file.
struct Output {
    HANDLE file = INVALID_HANDLE_VALUE;
    std::vector<BYTE> pending;
    DWORD position = 0;
    void Put(const void* data, size_t size)
    {
        const BYTE* bytes = static_cast<const BYTE*>(data);
        pending.insert(pending.end(), bytes, bytes + size);
        position += (DWORD)size;
        if (pending.size() >= 256 * 1024) Flush();
    }
    void Flush()
    {
        DWORD put = 0;
        WriteFile(file, pending.data(), (DWORD)pending.size(), &put, nullptr);
        pending.clear();
    }
};

// Appends the low bytes of value, lowest first, as ZIP stores numbers: 0x04034b50 in 4 bytes
// becomes 50 4B 03 04.
void Le(std::vector<BYTE>& to, DWORD value, int bytes)
{
    for (int i = 0; i < bytes; ++i) to.push_back((BYTE)(value >> (8 * i)));
}

// The date sits in the high word so that Le writes the clock first and the date second, the order
// of the ZIP header. A time that cannot be converted gives 0.
DWORD DosTime(const FILETIME& time)
{
    WORD date = 0, clock = 0;
    FileTimeToDosDateTime(&time, &date, &clock);
    return (DWORD)date << 16 | clock;
}

// Local and central header fields of one entry, the offsets counted from the signature.
std::vector<BYTE> Header(bool central, const std::string& name, DWORD time, DWORD crc, DWORD packed, DWORD size,
                         WORD method, DWORD offset)
{
    std::vector<BYTE> h;
    Le(h, central ? 0x02014b50 : 0x04034b50, 4);
    // Only the central header has this extra version field, which shifts what follows by two
    // bytes: the flags are at 6 in a local header and at 8 in a central one. The fixed parts come
    // to 30 and 46 bytes, which Extract relies on.
    if (central) Le(h, 20, 2);
    Le(h, 20, 2);
    Le(h, 0, 2);
    Le(h, method, 2);
    Le(h, time, 4);
    Le(h, crc, 4);
    Le(h, packed, 4);
    Le(h, size, 4);
    Le(h, (DWORD)name.size(), 2);
    Le(h, 0, 2);
    if (central) {
        Le(h, 0, 2);
        Le(h, 0, 2);
        Le(h, 0, 2);
        Le(h, 0x20, 4);
        Le(h, offset, 4);
    }
    h.insert(h.end(), name.begin(), name.end());
    return h;
}

std::string Utf8(const std::wstring& text)
{
    // The first call only measures. The length is passed explicitly, so no terminating null is
    // counted or stored.
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), &out[0], n, nullptr, nullptr);
    return out;
}

// Walks depth first, writing each file's data to out and its central header to directory. Folders
// get no entry of their own, so an empty one leaves no trace; "b" in folder "a" is named "a/b".
void AddTree(Output& out, std::vector<BYTE>& directory, WORD& count, const std::wstring& folder, const std::string& prefix,
             int level)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring name = found.cFileName;
        // In a do-while, continue goes to the condition, so FindNextFileW still advances.
        if (name == L"." || name == L"..") continue;
        std::string entry = prefix + Utf8(name);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            AddTree(out, directory, count, folder + L"\\" + name, entry + "/", level);
            continue;
        }
        HANDLE in = CreateFileW((folder + L"\\" + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        // Skipped before anything is written, so a file that cannot be opened leaves neither
        // header nor count.
        if (in == INVALID_HANDLE_VALUE) continue;
        // Streamed: the local header says "sizes follow the data" (flag 8) and a data descriptor follows.
        DWORD time = DosTime(found.ftLastWriteTime), offset = out.position;
        std::vector<BYTE> local = Header(false, entry, time, 0, 0, 0, 8, 0);
        local[6] = 8;
        // offset was taken before this Put, so it points at the signature, as the central header
        // needs.
        out.Put(local.data(), local.size());
        static z_stream z{};
        // Set up once, on the first file, and reset for each later one, which spares the
        // allocations. The level of that first call holds for the whole run. Negative window bits
        // give raw deflate without the zlib wrapper.
        static bool ready = deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        if (!ready) break;
        deflateReset(&z);
        DWORD got = 0, size = 0, packed = 0, crc = crc32(0, nullptr, 0);
        do {
            // A failed read is treated as the end of the file: got becomes 0 and the stream is
            // finished below.
            if (!ReadFile(in, g_in.data(), (DWORD)g_in.size(), &got, nullptr)) got = 0;
            crc = crc32(crc, g_in.data(), got);
            size += got;
            z.next_in = g_in.data();
            z.avail_in = got;
            do {
                z.next_out = g_out.data();
                z.avail_out = (uInt)g_out.size();
                // The empty read at the end triggers Z_FINISH, so a 300 KiB file takes three
                // passes: 256 KiB, 44 KiB and 0. A completely filled output buffer may mean more
                // is waiting, hence the inner loop.
                deflate(&z, got ? Z_NO_FLUSH : Z_FINISH);
                DWORD produced = (DWORD)g_out.size() - z.avail_out;
                out.Put(g_out.data(), produced);
                packed += produced;
            } while (z.avail_out == 0);
        } while (got);
        CloseHandle(in);
        std::vector<BYTE> descriptor;
        Le(descriptor, 0x08074b50, 4);
        Le(descriptor, crc, 4);
        Le(descriptor, packed, 4);
        Le(descriptor, size, 4);
        out.Put(descriptor.data(), descriptor.size());
        // The real CRC and sizes are known only now; Extract takes them from here, as the local
        // header holds zeros.
        std::vector<BYTE> central = Header(true, entry, time, crc, packed, size, 8, offset);
        central[8] = 8;
        directory.insert(directory.end(), central.begin(), central.end());
        ++count;
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

int Create(const wchar_t* folder, const wchar_t* archive, int level)
{
    Output out;
    out.file = CreateFileW(archive, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (out.file == INVALID_HANDLE_VALUE) return 1;
    std::vector<BYTE> directory;
    WORD count = 0;
    AddTree(out, directory, count, folder, "", level);
    // Must be read after the last entry and before the directory is put, since the end record
    // stores where the directory starts.
    DWORD start = out.position;
    out.Put(directory.data(), directory.size());
    std::vector<BYTE> end;
    // The end record is 22 bytes: the count at 10 (repeated for this disk and in total), directory
    // size at 12, its start at 16. The closing zero says no comment follows, so Extract can find
    // the record at a fixed distance from the end.
    Le(end, 0x06054b50, 4);
    Le(end, 0, 4);
    Le(end, count, 2);
    Le(end, count, 2);
    Le(end, (DWORD)directory.size(), 4);
    Le(end, start, 4);
    Le(end, 0, 2);
    out.Put(end.data(), end.size());
    out.Flush();
    CloseHandle(out.file);
    return 0;
}

// The top byte is widened to DWORD first, so that shifting it by 24 cannot reach the sign bit of
// an int.
DWORD U32(const BYTE* at) { return at[0] | at[1] << 8 | at[2] << 16 | (DWORD)at[3] << 24; }
WORD U16(const BYTE* at) { return (WORD)(at[0] | at[1] << 8); }

bool Seek(HANDLE file, ULONGLONG at)
{
    LARGE_INTEGER where;
    where.QuadPart = (LONGLONG)at;
    return SetFilePointerEx(file, where, nullptr, FILE_BEGIN);
}

// True only when all size bytes arrive; a short read counts as failure. It leaves the file pointer
// behind the bytes read.
bool ReadAt(HANDLE file, ULONGLONG at, void* to, DWORD size)
{
    DWORD got = 0;
    return Seek(file, at) && ReadFile(file, to, size, &got, nullptr) && got == size;
}

// Gives the open file the name to (the path must be free).
bool Rename(HANDLE file, const std::wstring& to)
{
    size_t bytes = to.size() * sizeof(wchar_t);
    // The structure already holds one character of the name, so the zero-filled buffer leaves room
    // for a terminator, which FileNameLength does not count.
    std::vector<BYTE> buffer(sizeof(FILE_RENAME_INFO) + bytes);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = FALSE;
    info->RootDirectory = nullptr;
    info->FileNameLength = (DWORD)bytes;
    memcpy(info->FileName, to.c_str(), bytes);
    return SetFileInformationByHandle(file, FileRenameInfo, info, (DWORD)buffer.size());
}

// With work files, each entry is written to a new file in a work folder of the target and renamed by its handle
// to its path when its CRC is right: what the ZIP layer does for a target that exists.
int Extract(const wchar_t* archive, const std::wstring& target, bool work)
{
    // Inside the target, so the work files share its volume and a rename moves no data.
    std::wstring workFolder = target + L"\\work.tmp";
    if (work) CreateDirectoryW(workFolder.c_str(), nullptr);
    DWORD works = 0;
    HANDLE in = CreateFileW(archive, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                            nullptr);
    if (in == INVALID_HANDLE_VALUE) return 1;
    BYTE end[22];
    DWORD length = GetFileSize(in, nullptr);
    if (length < 22 || !ReadAt(in, length - 22, end, 22)) return 1;
    std::vector<BYTE> directory(U32(end + 12));
    if (!ReadAt(in, U32(end + 16), directory.data(), (DWORD)directory.size())) return 1;
    const BYTE* entry = directory.data();
    int failures = 0;
    std::wstring lastFolder;
    static z_stream z{};
    static bool ready = inflateInit2(&z, -MAX_WBITS) == Z_OK;
    for (WORD i = 0; ready && i < U16(end + 10); ++i) {
        std::string name(reinterpret_cast<const char*>(entry + 46), U16(entry + 28));
        DWORD crc = U32(entry + 16), packed = U32(entry + 20), offset = U32(entry + 42);
        WORD method = U16(entry + 10);
        // Steps over the fixed part, name, extra field and comment. It comes after the last read
        // of this entry and before any continue, so a skipped entry still advances.
        entry += 46 + U16(entry + 28) + U16(entry + 30) + U16(entry + 32);
        int n = MultiByteToWideChar(CP_UTF8, 0, name.c_str(), (int)name.size(), nullptr, 0);
        std::wstring path(n, L'\0');
        MultiByteToWideChar(CP_UTF8, 0, name.c_str(), (int)name.size(), &path[0], n);
        for (wchar_t& c : path)
            if (c == L'/') c = L'\\';
        path = target + L"\\" + path;
        // The folders of the path, when it is not the folder of the entry before.
        std::wstring folder = path.substr(0, path.rfind(L'\\'));
        // The search starts behind the target, which is not created here. For T\a\b\c.txt it
        // creates T\a, then T\a\b; failure on a folder that exists is ignored.
        if (folder != lastFolder)
            for (size_t slash = target.size() + 1; (slash = path.find(L'\\', slash)) != std::wstring::npos; ++slash)
                CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
        lastFolder = folder;
        // A name ending in a slash is a folder, already created by the loop above.
        if (path.back() == L'\\') continue;
        BYTE local[30];
        // The data begins after the local header's own name and extra field, whose lengths may
        // differ from the central ones: offset 100 with a 5-byte name and no extra gives 135.
        if (!ReadAt(in, offset, local, 30) ||
            !Seek(in, offset + 30 + U16(local + 26) + U16(local + 28))) {
            ++failures;
            continue;
        }
        std::wstring workPath = work ? workFolder + L"\\" + std::to_wstring(++works) + L".tmp" : std::wstring();
        // DELETE access is what lets Rename work through this handle.
        HANDLE out = work ? CreateFileW(workPath.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, 0, nullptr)
                          : CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        inflateReset(&z);
        DWORD check = crc32(0, nullptr, 0), got = 0, put = 0;
        // Reads are capped at what is left of the entry, so the next one's bytes never reach the
        // codec. The continue for stored data still runs the subtraction.
        for (DWORD left = packed; left; left -= got) {
            if (!ReadFile(in, g_in.data(), left < g_in.size() ? left : (DWORD)g_in.size(), &got, nullptr) || !got) break;
            if (method != 8) {
                check = crc32(check, g_in.data(), got);
                WriteFile(out, g_in.data(), got, &put, nullptr);
                continue;
            }
            z.next_in = g_in.data();
            z.avail_in = got;
            do {
                z.next_out = g_out.data();
                z.avail_out = (uInt)g_out.size();
                inflate(&z, Z_NO_FLUSH);
                DWORD produced = (DWORD)g_out.size() - z.avail_out;
                check = crc32(check, g_out.data(), produced);
                WriteFile(out, g_out.data(), produced, &put, nullptr);
            } while (z.avail_out == 0);
        }
        // The rename happens only on a matching CRC and before the close, because it goes through
        // the handle. Deleting a rejected work file waits for the close, as the handle shares no
        // access.
        bool placed = check == crc && (!work || Rename(out, path));
        CloseHandle(out);
        if (work && !placed) DeleteFileW(workPath.c_str());
        failures += !placed;
    }
    CloseHandle(in);
    // Removes the folder only if it is empty.
    if (work) RemoveDirectoryW(workFolder.c_str());
    return failures ? 1 : 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4) {
        fwprintf(stderr, L"usage: zip_floor create FOLDER ARCHIVE LEVEL | extract[-work] ARCHIVE TARGET\n");
        return 2;
    }
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    int result = !wcscmp(argv[1], L"create") && argc == 5 ? Create(argv[2], argv[3], _wtoi(argv[4]))
                                                          : Extract(argv[2], argv[3], !wcscmp(argv[1], L"extract-work"));
    QueryPerformanceCounter(&end);
    // Multiplying before dividing keeps the fraction of a second: 25,000,000 ticks at 10,000,000
    // per second give 2500, not 2000.
    wprintf(L"result %d milliseconds %lld\n", result, (end.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart);
    return result;
}
