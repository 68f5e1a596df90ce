// The floor of the ZIP benchmark: the bare work of zipping and unzipping with zlib alone (a folder walk,
// raw deflate or inflate, CRC-32, local headers and a central directory; no names encoded, no checks
// beyond the CRC, no progress). Run by bench-zip beside zip_bench.
//   zip_floor create FOLDER ARCHIVE LEVEL | extract ARCHIVE TARGET   (prints "milliseconds <t>")
#include <windows.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> g_in(256 * 1024), g_out(256 * 1024 + 1024);

struct Output {
    HANDLE file = INVALID_HANDLE_VALUE;
    std::vector<BYTE> pending;
    DWORD position = 0;
    void Put(const void* data, size_t size)
    {
        const BYTE* bytes = static_cast<const BYTE*>(data);
        pending.insert(pending.end(), bytes, bytes + size);
        position += (DWORD)size;
        if (pending.size() >= 64 * 1024) Flush();
    }
    void Flush()
    {
        DWORD put = 0;
        WriteFile(file, pending.data(), (DWORD)pending.size(), &put, nullptr);
        pending.clear();
    }
};

void Le(std::vector<BYTE>& to, DWORD value, int bytes)
{
    for (int i = 0; i < bytes; ++i) to.push_back((BYTE)(value >> (8 * i)));
}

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
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), &out[0], n, nullptr, nullptr);
    return out;
}

void AddTree(Output& out, std::vector<BYTE>& directory, WORD& count, const std::wstring& folder, const std::string& prefix,
             int level)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        std::string entry = prefix + Utf8(name);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            AddTree(out, directory, count, folder + L"\\" + name, entry + "/", level);
            continue;
        }
        HANDLE in = CreateFileW((folder + L"\\" + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (in == INVALID_HANDLE_VALUE) continue;
        // Small files in one piece; the header is written after the data is known.
        std::vector<BYTE> packed;
        static z_stream z{};
        static bool ready = deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        if (!ready) break;
        deflateReset(&z);
        DWORD got = 0, size = 0, crc = crc32(0, nullptr, 0);
        int flush = Z_NO_FLUSH;
        do {
            if (!ReadFile(in, g_in.data(), (DWORD)g_in.size(), &got, nullptr)) got = 0;
            flush = got ? Z_NO_FLUSH : Z_FINISH;
            crc = crc32(crc, g_in.data(), got);
            size += got;
            z.next_in = g_in.data();
            z.avail_in = got;
            do {
                z.next_out = g_out.data();
                z.avail_out = (uInt)g_out.size();
                deflate(&z, flush);
                packed.insert(packed.end(), g_out.data(), g_out.data() + (g_out.size() - z.avail_out));
            } while (z.avail_out == 0);
        } while (got);
        CloseHandle(in);
        DWORD time = DosTime(found.ftLastWriteTime), offset = out.position;
        std::vector<BYTE> local = Header(false, entry, time, crc, (DWORD)packed.size(), size, 8, 0);
        out.Put(local.data(), local.size());
        out.Put(packed.data(), packed.size());
        std::vector<BYTE> central = Header(true, entry, time, crc, (DWORD)packed.size(), size, 8, offset);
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
    DWORD start = out.position;
    out.Put(directory.data(), directory.size());
    std::vector<BYTE> end;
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

DWORD U32(const BYTE* at) { return at[0] | at[1] << 8 | at[2] << 16 | (DWORD)at[3] << 24; }
WORD U16(const BYTE* at) { return (WORD)(at[0] | at[1] << 8); }

int Extract(const wchar_t* archive, const std::wstring& target)
{
    HANDLE in = CreateFileW(archive, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (in == INVALID_HANDLE_VALUE) return 1;
    std::vector<BYTE> zip(GetFileSize(in, nullptr));
    DWORD got = 0;
    ReadFile(in, zip.data(), (DWORD)zip.size(), &got, nullptr);
    CloseHandle(in);
    if (zip.size() < 22) return 1;
    const BYTE* end = zip.data() + zip.size() - 22;
    const BYTE* entry = zip.data() + U32(end + 16);
    int failures = 0;
    std::wstring lastFolder;
    for (WORD i = 0; i < U16(end + 10); ++i) {
        std::string name(reinterpret_cast<const char*>(entry + 46), U16(entry + 28));
        DWORD crc = U32(entry + 16), packed = U32(entry + 20), size = U32(entry + 24);
        const BYTE* local = zip.data() + U32(entry + 42);
        const BYTE* data = local + 30 + U16(local + 26) + U16(local + 28);
        WORD method = U16(entry + 10);
        entry += 46 + U16(entry + 28) + U16(entry + 30) + U16(entry + 32);
        int n = MultiByteToWideChar(CP_UTF8, 0, name.c_str(), (int)name.size(), nullptr, 0);
        std::wstring path(n, L'\0');
        MultiByteToWideChar(CP_UTF8, 0, name.c_str(), (int)name.size(), &path[0], n);
        for (wchar_t& c : path)
            if (c == L'/') c = L'\\';
        path = target + L"\\" + path;
        // The folders of the path, when it is not the folder of the entry before.
        std::wstring folder = path.substr(0, path.rfind(L'\\'));
        if (folder != lastFolder)
            for (size_t slash = target.size() + 1; (slash = path.find(L'\\', slash)) != std::wstring::npos; ++slash)
                CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
        lastFolder = folder;
        if (path.back() == L'\\') continue;
        std::vector<BYTE> bytes(size);
        if (method == 8) {
            z_stream z{};
            inflateInit2(&z, -MAX_WBITS);
            z.next_in = const_cast<BYTE*>(data);
            z.avail_in = packed;
            z.next_out = bytes.data();
            z.avail_out = size;
            inflate(&z, Z_FINISH);
            inflateEnd(&z);
        } else {
            memcpy(bytes.data(), data, size);
        }
        failures += crc32(crc32(0, nullptr, 0), bytes.data(), size) != crc;
        HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD put = 0;
        WriteFile(out, bytes.data(), size, &put, nullptr);
        CloseHandle(out);
    }
    return failures ? 1 : 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4) {
        fwprintf(stderr, L"usage: zip_floor create FOLDER ARCHIVE LEVEL | extract ARCHIVE TARGET\n");
        return 2;
    }
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    int result = !wcscmp(argv[1], L"create") && argc == 5 ? Create(argv[2], argv[3], _wtoi(argv[4]))
                                                          : Extract(argv[2], argv[3]);
    QueryPerformanceCounter(&end);
    wprintf(L"result %d milliseconds %lld\n", result, (end.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart);
    return result;
}
