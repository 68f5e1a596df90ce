// A FAT volume written from scratch from a folder tree. The boot sector, the reserved sectors and anything
// before the volume (a partition table) are taken from the model image; FATs, directories and data are new.
#include "platform/wince/FatImageBuilder.h"

#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DiskImage.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

namespace {

constexpr DWORD kEntrySize = 32;
constexpr DWORD kLongNameChars = 13;
constexpr DWORD kMaxLongName = 255;
constexpr DWORD kMaxFat12Clusters = 4084;
constexpr DWORD kMaxFat16Clusters = 65524;
constexpr DWORD kCopyChunk = 256 * 1024;
constexpr BYTE kAttrLongName = 0x0F;
constexpr BYTE kAttrVolumeLabel = 0x08;
constexpr DWORD kEntryAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                   FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE;

void Put16(BYTE* p, DWORD v)
{
    p[0] = (BYTE)v;
    p[1] = (BYTE)(v >> 8);
}
void Put32(BYTE* p, DWORD v)
{
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

struct Geometry {
    DWORD firstSector = 0;  // in 512-byte image sectors
    BYTE boot[kImageSectorSize] = {};
    DWORD bytesPerSector = 0, sectorsPerCluster = 0, reserved = 0, fats = 0, fatSectors = 0;
    DWORD rootEntries = 0, totalSectors = 0, clusters = 0;
    int bits = 0;  // 12, 16 or 32
    ULONGLONG imageBytes = 0;

    DWORD ClusterBytes() const { return bytesPerSector * sectorsPerCluster; }
    ULONGLONG VolumeOffset() const { return (ULONGLONG)firstSector * kImageSectorSize; }
    ULONGLONG FatOffset(DWORD copy) const
    {
        return VolumeOffset() + ((ULONGLONG)reserved + (ULONGLONG)copy * fatSectors) * bytesPerSector;
    }
    ULONGLONG RootOffset() const { return FatOffset(fats); }
    DWORD RootSectors() const { return (rootEntries * kEntrySize + bytesPerSector - 1) / bytesPerSector; }
    ULONGLONG ClusterOffset(DWORD cluster) const
    {
        return RootOffset() + (ULONGLONG)RootSectors() * bytesPerSector + (ULONGLONG)(cluster - 2) * ClusterBytes();
    }
};

bool PowerOfTwo(DWORD v) { return v && !(v & (v - 1)); }

bool ReadGeometry(HANDLE image, Geometry* g)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(image, &size) || !FindImageVolumeStart(image, &g->firstSector)) return false;
    g->imageBytes = (ULONGLONG)size.QuadPart;
    if (!ReadImageBytes(image, g->VolumeOffset(), g->boot, sizeof g->boot)) return false;
    const BYTE* b = g->boot;
    g->bytesPerSector = Le16(b + 11);
    g->sectorsPerCluster = b[13];
    g->reserved = Le16(b + 14);
    g->fats = b[16];
    g->rootEntries = Le16(b + 17);
    g->totalSectors = Le16(b + 19) ? Le16(b + 19) : Le32(b + 32);
    g->fatSectors = Le16(b + 22) ? Le16(b + 22) : Le32(b + 36);
    if (g->bytesPerSector < kImageSectorSize || !PowerOfTwo(g->bytesPerSector) || !PowerOfTwo(g->sectorsPerCluster) ||
        g->fats == 0 || g->fatSectors == 0 || g->reserved == 0)
        return false;
    ULONGLONG overhead = (ULONGLONG)g->reserved + (ULONGLONG)g->fats * g->fatSectors + g->RootSectors();
    if (overhead >= g->totalSectors) return false;
    if (g->VolumeOffset() + (ULONGLONG)g->totalSectors * g->bytesPerSector > g->imageBytes) return false;
    g->clusters = (DWORD)((g->totalSectors - overhead) / g->sectorsPerCluster);
    g->bits = g->clusters <= kMaxFat12Clusters ? 12 : g->clusters <= kMaxFat16Clusters ? 16 : 32;
    if ((g->bits == 32) != (Le16(b + 22) == 0)) return false;
    // The FAT must have room for every cluster's entry.
    ULONGLONG needed = g->bits == 12 ? ((ULONGLONG)g->clusters + 2) * 3 / 2 + 1 : ((ULONGLONG)g->clusters + 2) * g->bits / 8;
    return needed <= (ULONGLONG)g->fatSectors * g->bytesPerSector && g->clusters > 0;
}

// One entry of a host folder.
struct Child {
    std::wstring name;
    DWORD attributes;
    ULONGLONG size;
    FILETIME created, accessed, written;
};

std::wstring Join(const std::wstring& folder, const std::wstring& name)
{
    return folder.empty() || folder.back() == L'\\' ? folder + name : folder + L"\\" + name;
}

// deviceAttributes: the attributes as the device has them (archive bits cleared); else the host's.
bool ListChildren(const std::wstring& folder, std::vector<Child>* children, bool deviceAttributes = true)
{
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(Join(folder, L"*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        if (!wcscmp(data.cFileName, L".") || !wcscmp(data.cFileName, L"..")) continue;
        Child c;
        c.name = data.cFileName;
        c.attributes = (deviceAttributes ? CeDeviceAttributes(Join(folder, c.name), data.dwFileAttributes)
                                         : data.dwFileAttributes) &
                       kEntryAttributes;
        c.size = ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
        if (c.attributes & FILE_ATTRIBUTE_DIRECTORY) c.size = 0;
        c.created = data.ftCreationTime;
        c.accessed = data.ftLastAccessTime;
        c.written = data.ftLastWriteTime;
        children->push_back(c);
    } while (FindNextFileW(search, &data));
    FindClose(search);
    // A stable order, so the same folder gives the same image.
    std::sort(children->begin(), children->end(),
              [](const Child& a, const Child& b) { return _wcsicmp(a.name.c_str(), b.name.c_str()) < 0; });
    return true;
}

bool IsShortNameChar(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || (c > 0x20 && c < 0x7F && wcschr(L"$%'-_@~`!(){}^#&", c));
}

// An upper-case 8.3 name, stored as it is without long-name entries.
bool PlainShortName(const std::wstring& name, char out[11])
{
    size_t dot = name.find(L'.');
    std::wstring base = name.substr(0, dot), ext = dot == std::wstring::npos ? L"" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3 || (dot != std::wstring::npos && ext.empty())) return false;
    if (ext.find(L'.') != std::wstring::npos) return false;
    for (wchar_t c : base + ext)
        if (!IsShortNameChar(c)) return false;
    memset(out, ' ', 11);
    for (size_t i = 0; i < base.size(); ++i) out[i] = (char)base[i];
    for (size_t i = 0; i < ext.size(); ++i) out[8 + i] = (char)ext[i];
    return true;
}

DWORD LongNameEntries(const std::wstring& name)
{
    char plain[11];
    return PlainShortName(name, plain) ? 0 : (DWORD)((name.size() + kLongNameChars - 1) / kLongNameChars);
}

// Directory entries a folder's listing needs ("." and ".." included for a sub-folder).
DWORD DirectoryEntries(const std::vector<Child>& children, bool root)
{
    DWORD n = root ? 1 : 2;  // the root keeps a slot for the volume label
    for (const Child& c : children) n += 1 + LongNameEntries(c.name);
    return n;
}

DWORD ClustersFor(ULONGLONG bytes, DWORD clusterBytes) { return (DWORD)((bytes + clusterBytes - 1) / clusterBytes); }

DWORD DirectoryClusters(const std::vector<Child>& children, DWORD clusterBytes, bool root)
{
    return DirectoryClustersFor(DirectoryEntries(children, root), clusterBytes);
}

ULONGLONG CountClusters(const std::wstring& folder, DWORD clusterBytes)
{
    std::vector<Child> children;
    ListChildren(folder, &children, false);
    ULONGLONG total = 0;
    for (const Child& c : children) {
        if (!(c.attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            total += ClustersFor(c.size, clusterBytes);
            continue;
        }
        std::wstring path = Join(folder, c.name);
        std::vector<Child> inner;
        ListChildren(path, &inner, false);
        total += DirectoryClusters(inner, clusterBytes, false) + CountClusters(path, clusterBytes);
    }
    return total;
}

BYTE ShortNameChecksum(const char name[11])
{
    BYTE sum = 0;
    for (int i = 0; i < 11; ++i) sum = (BYTE)(((sum & 1) << 7) + (sum >> 1) + (BYTE)name[i]);
    return sum;
}

// A "~n" short name for a long name, unique among used.
void MakeShortName(const std::wstring& name, std::set<std::string>& used, char out[11])
{
    if (PlainShortName(name, out) && used.insert(std::string(out, 11)).second) return;
    std::wstring upper = name;
    CharUpperBuffW(&upper[0], (DWORD)upper.size());
    size_t dot = upper.rfind(L'.');
    std::string base, ext;
    for (size_t i = 0; i < upper.size(); ++i) {
        wchar_t c = upper[i];
        if (c == L' ' || c == L'.') continue;
        char s = IsShortNameChar(c) ? (char)c : '_';
        if (dot != std::wstring::npos && dot > 0 && i > dot) {
            if (ext.size() < 3) ext += s;
        } else if (dot == std::wstring::npos || dot == 0 || i < dot) {
            base += s;
        }
    }
    if (base.empty()) base = "_";
    for (int n = 1; n < 1000000; ++n) {
        std::string tail = "~" + std::to_string(n);
        std::string b = base.substr(0, 8 - tail.size()) + tail;
        memset(out, ' ', 11);
        memcpy(out, b.data(), b.size());
        memcpy(out + 8, ext.data(), ext.size());
        if (used.insert(std::string(out, 11)).second) return;
    }
}

void DosTime(const FILETIME& utc, BYTE* timeField, BYTE* dateField, BYTE* tenths)
{
    FILETIME local;
    WORD date = 0x21, time = 0;  // 1980-01-01 when the time cannot be converted
    if (FileTimeToLocalFileTime(&utc, &local) && FileTimeToDosDateTime(&local, &date, &time)) {
        if (tenths) {
            ULONGLONG ticks = ((ULONGLONG)local.dwHighDateTime << 32) | local.dwLowDateTime;
            *tenths = (BYTE)((time & 1 ? 100 : 0) + (ticks / 100000) % 100);
        }
    } else if (tenths) {
        *tenths = 0;
    }
    if (timeField) Put16(timeField, time);
    Put16(dateField, date);
}

// Appends the long-name entries and the short entry of one child.
void AppendEntries(std::vector<BYTE>& dir, const Child& c, const char shortName[11], bool withLongName, DWORD cluster)
{
    if (withLongName) {
        BYTE sum = ShortNameChecksum(shortName);
        DWORD count = (DWORD)((c.name.size() + kLongNameChars - 1) / kLongNameChars);
        static const int offsets[kLongNameChars] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
        for (DWORD part = count; part >= 1; --part) {
            BYTE e[kEntrySize] = {};
            e[0] = (BYTE)(part | (part == count ? 0x40 : 0));
            e[11] = kAttrLongName;
            e[13] = sum;
            for (DWORD i = 0; i < kLongNameChars; ++i) {
                size_t at = (part - 1) * kLongNameChars + i;
                DWORD unit = at < c.name.size() ? c.name[at] : at == c.name.size() ? 0 : 0xFFFF;
                Put16(e + offsets[i], unit);
            }
            dir.insert(dir.end(), e, e + kEntrySize);
        }
    }
    BYTE e[kEntrySize] = {};
    memcpy(e, shortName, 11);
    e[11] = (BYTE)c.attributes;
    DosTime(c.created, e + 14, e + 16, e + 13);
    DosTime(c.accessed, nullptr, e + 18, nullptr);
    DosTime(c.written, e + 22, e + 24, nullptr);
    Put16(e + 20, cluster >> 16);
    Put16(e + 26, cluster);
    Put32(e + 28, (DWORD)c.size);
    dir.insert(dir.end(), e, e + kEntrySize);
}

void AppendDotEntry(std::vector<BYTE>& dir, const char* name, DWORD cluster)
{
    BYTE e[kEntrySize] = {};
    memset(e, ' ', 11);
    memcpy(e, name, strlen(name));
    e[11] = FILE_ATTRIBUTE_DIRECTORY;
    Put16(e + 24, 0x21);
    Put16(e + 20, cluster >> 16);
    Put16(e + 26, cluster);
    dir.insert(dir.end(), e, e + kEntrySize);
}

class Builder {
public:
    Builder(HANDLE out, const Geometry& g) : m_out(out), m_g(g), m_fat(g.clusters + 2, 0) {}

    BOOL Build(const std::wstring& folder)
    {
        std::vector<Child> children;
        if (!ListChildren(folder, &children)) return FALSE;
        DWORD rootCluster = 0;
        if (m_g.bits == 32) {
            if (!Allocate(DirectoryClusters(children, m_g.ClusterBytes(), true), &rootCluster)) return FALSE;
            Put32(m_g.boot + 44, rootCluster);
        } else if (DirectoryEntries(children, true) > m_g.rootEntries) {
            return Fail(ERROR_DISK_FULL);
        }
        if (!WriteDirectory(folder, children, rootCluster, 0, true)) return FALSE;
        return WriteTables();
    }

private:
    BOOL Allocate(DWORD count, DWORD* first)
    {
        if (count > m_g.clusters + 2 - m_next) return Fail(ERROR_DISK_FULL);
        *first = m_next;
        for (DWORD i = 0; i < count; ++i) m_fat[m_next + i] = i + 1 < count ? m_next + i + 1 : 0x0FFFFFFF;
        m_next += count;
        return TRUE;
    }

    BOOL WriteFileData(const std::wstring& path, DWORD cluster, ULONGLONG size)
    {
        HANDLE in = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
        if (in == INVALID_HANDLE_VALUE) return FALSE;
        std::vector<BYTE> buffer(kCopyChunk);
        ULONGLONG at = m_g.ClusterOffset(cluster), done = 0;
        BOOL ok = TRUE;
        while (ok && done < size) {
            DWORD want = (DWORD)std::min<ULONGLONG>(kCopyChunk, size - done), got = 0;
            // A file that shrank since it was listed is padded with zeros; its entry keeps the listed size.
            if (!ReadFile(in, buffer.data(), want, &got, nullptr)) ok = FALSE;
            if (got < want) memset(buffer.data() + got, 0, want - got);
            ok = ok && WriteImageBytes(m_out, at + done, buffer.data(), want);
            done += want;
        }
        CloseHandle(in);
        return ok;
    }

    BOOL WriteDirectory(const std::wstring& folder, const std::vector<Child>& children, DWORD self, DWORD parent,
                        bool root)
    {
        std::vector<BYTE> dir;
        std::set<std::string> used = {".          ", "..         "};
        if (!root) {
            AppendDotEntry(dir, ".", self);
            AppendDotEntry(dir, "..", parent);
        } else if (memcmp(Label(), "NO NAME    ", 11) != 0 && Label()[0] != ' ' && Label()[0] != 0) {
            BYTE e[kEntrySize] = {};
            memcpy(e, Label(), 11);
            e[11] = kAttrVolumeLabel;
            Put16(e + 24, 0x21);
            dir.insert(dir.end(), e, e + kEntrySize);
        }
        for (const Child& c : children) {
            if (c.name.size() > kMaxLongName) return Fail(ERROR_FILENAME_EXCED_RANGE);
            char shortName[11];
            MakeShortName(c.name, used, shortName);
            bool longName = LongNameEntries(c.name) > 0;
            std::wstring path = Join(folder, c.name);
            DWORD cluster = 0;
            if (c.attributes & FILE_ATTRIBUTE_DIRECTORY) {
                std::vector<Child> inner;
                if (!ListChildren(path, &inner)) return FALSE;
                if (!Allocate(DirectoryClusters(inner, m_g.ClusterBytes(), false), &cluster)) return FALSE;
                AppendEntries(dir, c, shortName, longName, cluster);
                if (!WriteDirectory(path, inner, cluster, root ? 0 : self, false)) return FALSE;
                continue;
            }
            if (c.size > 0xFFFFFFFFull) return Fail(ERROR_FILE_TOO_LARGE);
            if (c.size > 0) {
                if (!Allocate(ClustersFor(c.size, m_g.ClusterBytes()), &cluster)) return FALSE;
                if (!WriteFileData(path, cluster, c.size)) return FALSE;
            }
            AppendEntries(dir, c, shortName, longName, cluster);
        }
        if (root && m_g.bits != 32) {
            dir.resize((size_t)m_g.RootSectors() * m_g.bytesPerSector, 0);
            return WriteImageBytes(m_out, m_g.RootOffset(), dir.data(), (DWORD)dir.size());
        }
        // A directory's clusters are one run: its size was counted before it was allocated.
        DWORD clusters = std::max<DWORD>(1, ClustersFor(dir.size(), m_g.ClusterBytes()));
        dir.resize((size_t)clusters * m_g.ClusterBytes(), 0);
        return WriteImageBytes(m_out, m_g.ClusterOffset(self), dir.data(), (DWORD)dir.size());
    }

    const char* Label() const { return (const char*)m_g.boot + (m_g.bits == 32 ? 71 : 43); }

    BOOL WriteTables()
    {
        DWORD mask = m_g.bits == 12 ? 0xFFF : m_g.bits == 16 ? 0xFFFF : 0x0FFFFFFF;
        m_fat[0] = (0x0FFFFF00 | m_g.boot[21]) & mask;
        m_fat[1] = mask;
        std::vector<BYTE> table((size_t)m_g.fatSectors * m_g.bytesPerSector, 0);
        for (DWORD n = 0; n < m_g.clusters + 2; ++n) {
            DWORD v = m_fat[n] & mask;
            if (m_g.bits == 12) {
                BYTE* p = &table[n + n / 2];
                if (n & 1) Put16(p, (Le16(p) & 0x000F) | (v << 4));
                else Put16(p, (Le16(p) & 0xF000) | v);
            } else if (m_g.bits == 16) {
                Put16(&table[2 * (size_t)n], v);
            } else {
                Put32(&table[4 * (size_t)n], v);
            }
        }
        for (DWORD copy = 0; copy < m_g.fats; ++copy)
            if (!WriteImageBytes(m_out, m_g.FatOffset(copy), table.data(), (DWORD)table.size())) return FALSE;
        if (!WriteImageBytes(m_out, m_g.VolumeOffset(), m_g.boot, sizeof m_g.boot)) return FALSE;
        if (m_g.bits != 32) return TRUE;
        DWORD backup = Le16(m_g.boot + 50);
        if (backup && backup < m_g.reserved &&
            !WriteImageBytes(m_out, m_g.VolumeOffset() + (ULONGLONG)backup * m_g.bytesPerSector, m_g.boot,
                             sizeof m_g.boot))
            return FALSE;
        return WriteFsInfo(Le16(m_g.boot + 48));
    }

    // The free count and next-free hint of the FAT32 information sector.
    BOOL WriteFsInfo(DWORD sector)
    {
        if (sector == 0 || sector >= m_g.reserved) return TRUE;
        BYTE info[kImageSectorSize];
        ULONGLONG at = m_g.VolumeOffset() + (ULONGLONG)sector * m_g.bytesPerSector;
        if (!ReadImageBytes(m_out, at, info, sizeof info) || Le32(info) != 0x41615252) return TRUE;
        Put32(info + 488, m_g.clusters + 2 - m_next);
        Put32(info + 492, m_next);
        return WriteImageBytes(m_out, at, info, sizeof info);
    }

    HANDLE m_out;
    Geometry m_g;
    std::vector<DWORD> m_fat;
    DWORD m_next = 2;
};

HANDLE OpenModel(const std::wstring& model)
{
    return CreateFileW(model.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

// Copies everything before the FATs (partition table, boot and reserved sectors) from the model.
BOOL CopyReserved(HANDLE model, HANDLE out, const Geometry& g)
{
    ULONGLONG size = g.FatOffset(0);
    std::vector<BYTE> buffer(kCopyChunk);
    for (ULONGLONG at = 0; at < size;) {
        DWORD n = (DWORD)std::min<ULONGLONG>(kCopyChunk, size - at);
        if (!ReadImageBytes(model, at, buffer.data(), n) || !WriteImageBytes(out, at, buffer.data(), n)) return FALSE;
        at += n;
    }
    return TRUE;
}

} // namespace

ULONGLONG CountFolderClusters(const std::wstring& folder, DWORD clusterBytes)
{
    return clusterBytes ? CountClusters(folder, clusterBytes) : 0;
}

DWORD DirectoryEntriesOfName(const std::wstring& name)
{
    return 1 + LongNameEntries(name);
}

DWORD CountFolderEntries(const std::wstring& folder, bool root, const std::wstring* going, size_t goingCount,
                         DWORD* goingEntries)
{
    std::vector<Child> children;
    ListChildren(folder, &children, false);
    DWORD n = root ? 1 : 2, gone = 0;
    for (const Child& c : children) {
        const DWORD entries = DirectoryEntriesOfName(c.name);
        n += entries;
        if (!goingCount) continue;
        std::wstring upper = c.name;
        CharUpperBuffW(&upper[0], (DWORD)upper.size());
        if (std::find(going, going + goingCount, upper) != going + goingCount) gone += entries;
    }
    if (goingEntries) *goingEntries = gone;
    return n;
}

DWORD DirectoryClustersFor(DWORD entries, DWORD clusterBytes)
{
    return std::max<DWORD>(1, ClustersFor((ULONGLONG)entries * kEntrySize, clusterBytes));
}

BOOL ReadImageVolume(const std::wstring& image, ImageVolume* volume)
{
    HANDLE h = OpenModel(image);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    Geometry g;
    bool ok = ReadGeometry(h, &g);
    CloseHandle(h);
    if (!ok) return Fail(ERROR_UNRECOGNIZED_VOLUME);
    volume->clusterBytes = g.ClusterBytes();
    volume->clusters = g.clusters;
    volume->rootEntries = g.bits == 32 ? 0 : g.rootEntries;
    return TRUE;
}

BOOL BuildFatImage(const std::wstring& folder, const std::wstring& model, const std::wstring& target)
{
    HANDLE in = OpenModel(model);
    if (in == INVALID_HANDLE_VALUE) return FALSE;
    Geometry g;
    if (!ReadGeometry(in, &g)) {
        CloseHandle(in);
        return Fail(ERROR_UNRECOGNIZED_VOLUME);
    }
    HANDLE out = CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        CloseHandle(in);
        return FALSE;
    }
    LARGE_INTEGER end;
    end.QuadPart = (LONGLONG)g.imageBytes;
    BOOL ok = SetFilePointerEx(out, end, nullptr, FILE_BEGIN) && SetEndOfFile(out) && CopyReserved(in, out, g);
    CloseHandle(in);
    if (ok) {
        Builder builder(out, g);
        ok = builder.Build(folder);
    }
    DWORD error = GetLastError();
    CloseHandle(out);
    SetLastError(error);
    return ok;
}
