// A FAT volume written from a folder tree. The boot sector, the reserved sectors and anything before the
// volume (a partition table) stay as the image has them; FATs and directories are written anew, file data
// only where it is not in the image already.
#include "platform/card/FatImageBuilder.h"

#include "platform/device/DeviceAttributes.h"
#include "platform/device/DevicePaths.h"
#include "platform/fat/DiskImage.h"
#include "platform/fat/DosTime.h"
#include "platform/card/FatImageContents.h"
#include "platform/fat/FatLayout.h"
#include "platform/device/FolderReader.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr DWORD kMaxLongName = 255;
constexpr DWORD kCopyChunk = 256 * 1024;
constexpr size_t kPendingMax = 4 * 1024 * 1024;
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

FatUpdatePause g_pause = nullptr;

// One entry of a host folder.
using Child = FatTreeEntry;

std::wstring Join(const std::wstring& folder, const std::wstring& name)
{
    return folder.empty() || folder.back() == L'\\' ? folder + name : folder + L"\\" + name;
}

// deviceAttributes: the attributes as the device has them (archive bits cleared), and the host's change times
// (read through CFolderReader); else the host's attributes. inLink: the folder is one a link leads to (or lies
// below one), whose own folder links are not entered.
bool ListChildren(const std::wstring& folder, std::vector<Child>* children, bool deviceAttributes, bool inLink)
{
    auto add = [&](const WIN32_FIND_DATAW& data, ULONGLONG changed) {
        if (!wcscmp(data.cFileName, L".") || !wcscmp(data.cFileName, L"..")) return;
        Child c;
        c.name = data.cFileName;
        c.attributes = (deviceAttributes ? CeDeviceAttributes(Join(folder, c.name), data.dwFileAttributes)
                                         : data.dwFileAttributes) &
                       kEntryAttributes;
        c.size = ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
        if (c.attributes & FILE_ATTRIBUTE_DIRECTORY) c.size = 0;
        // Only a link can lead back; the host is asked what it is then alone, not for each plain folder.
        c.link = (c.attributes & FILE_ATTRIBUTE_DIRECTORY) && CeIsLink(data.dwFileAttributes);
        c.heldEmpty = c.link && (inLink || CeIsWithinDeviceFolder(folder.c_str(), Join(folder, c.name).c_str()));
        c.created = data.ftCreationTime;
        c.accessed = data.ftLastAccessTime;
        c.written = data.ftLastWriteTime;
        c.changed = changed;
        children->push_back(c);
    };
    WIN32_FIND_DATAW data;
    if (deviceAttributes) {
        CFolderReader reader(CeHostPath(folder).c_str());
        if (!reader.IsOpen()) return GetLastError() == ERROR_FILE_NOT_FOUND;
        ULONGLONG changed = 0;
        while (reader.Next(&data, nullptr, &changed)) add(data, changed);
    } else {
        HANDLE search = FindFirstFileW(Join(folder, L"*").c_str(), &data);
        if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
        do add(data, 0);
        while (FindNextFileW(search, &data));
        FindClose(search);
    }
    // A stable order, so the same folder gives the same image.
    std::sort(children->begin(), children->end(),
              [](const Child& a, const Child& b) { return _wcsicmp(a.name.c_str(), b.name.c_str()) < 0; });
    return true;
}

DWORD DirectoryEntries(const std::vector<Child>& children, DWORD ownSlots)
{
    DWORD n = ownSlots;
    for (const Child& c : children) n += FatEntriesOfName(c.name);
    return n;
}

// Clusters of a folder's children: files, and sub-folders with their directories; *entries (when given) gets
// the folder's directory entries as a sub-folder's. Each folder is listed once, right after visit is told.
ULONGLONG CountClusters(const std::wstring& folder, DWORD clusterBytes, const FatFolderVisit& visit,
                        bool inLink = false, DWORD* entries = nullptr)
{
    if (visit) visit(folder);
    std::vector<Child> children;
    ListChildren(folder, &children, false, inLink);
    ULONGLONG total = 0;
    for (const Child& c : children) {
        if (!(c.attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            total += FatClustersFor(c.size, clusterBytes);
            continue;
        }
        DWORD inner = FatOwnSlots(false, false);
        if (!c.heldEmpty) total += CountClusters(Join(folder, c.name), clusterBytes, visit, inLink || c.link, &inner);
        total += FatDirectoryClusters(inner, clusterBytes);
    }
    if (entries) *entries = DirectoryEntries(children, FatOwnSlots(false, false));
    return total;
}

void DosTime(const FILETIME& utc, BYTE* timeField, BYTE* dateField, BYTE* tenths)
{
    const DWORD dos = FileTimeToDosDateTime(utc, tenths);
    if (timeField) Put16(timeField, LOWORD(dos));
    Put16(dateField, HIWORD(dos));
}

// Appends the long-name entries and the short entry of one child.
void AppendEntries(std::vector<BYTE>& dir, const Child& c, const char shortName[11], DWORD cluster)
{
    if (FatEntriesOfName(c.name) > 1) {
        BYTE sum = FatShortNameChecksum(shortName);
        DWORD count = (DWORD)((c.name.size() + kFatLongNameChars - 1) / kFatLongNameChars);
        static const int offsets[kFatLongNameChars] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
        for (DWORD part = count; part >= 1; --part) {
            BYTE e[kFatEntrySize] = {};
            e[0] = (BYTE)(part | (part == count ? 0x40 : 0));
            e[11] = kAttrLongName;
            e[13] = sum;
            for (DWORD i = 0; i < kFatLongNameChars; ++i) {
                size_t at = (part - 1) * kFatLongNameChars + i;
                DWORD unit = at < c.name.size() ? c.name[at] : at == c.name.size() ? 0 : 0xFFFF;
                Put16(e + offsets[i], unit);
            }
            dir.insert(dir.end(), e, e + kFatEntrySize);
        }
    }
    BYTE e[kFatEntrySize] = {};
    memcpy(e, shortName, 11);
    e[11] = (BYTE)c.attributes;
    DosTime(c.created, e + 14, e + 16, e + 13);
    DosTime(c.accessed, nullptr, e + 18, nullptr);
    DosTime(c.written, e + 22, e + 24, nullptr);
    Put16(e + 20, cluster >> 16);
    Put16(e + 26, cluster);
    Put32(e + 28, (DWORD)c.size);
    dir.insert(dir.end(), e, e + kFatEntrySize);
}

void AppendDotEntry(std::vector<BYTE>& dir, const char* name, DWORD cluster)
{
    BYTE e[kFatEntrySize] = {};
    memset(e, ' ', 11);
    memcpy(e, name, strlen(name));
    e[11] = FILE_ATTRIBUTE_DIRECTORY;
    Put16(e + 24, 0x21);
    Put16(e + 20, cluster >> 16);
    Put16(e + 26, cluster);
    dir.insert(dir.end(), e, e + kFatEntrySize);
}

bool SameTime(const FILETIME& a, const FILETIME& b)
{
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// One name of the tree as it goes into the image.
struct Node {
    Child c;
    std::wstring path;  // below the folder, "\a\b.txt"
    std::vector<Node> children;
    std::vector<DWORD> clusters;
    bool fresh = false;  // its data is to be written
};

// Plans the whole volume before it writes a byte, so a folder that does not fit leaves the image as it was.
class Builder {
public:
    Builder(HANDLE out, const FatImageGeometry& g) : m_out(out), m_g(g), m_fat(g.clusters + 2, 0), m_free(g.clusters) {}

    // update: the image holds a volume written before, whose names keep their short names.
    BOOL Build(const std::wstring& folder, const FatTreeEntry& tree, const FatPlacement& held, FatPlacement* placed,
               bool update)
    {
        Node root;
        root.c.attributes = FILE_ATTRIBUTE_DIRECTORY;
        if (!Take(tree, &root)) return FALSE;
        std::map<std::wstring, const FatPlacedFile*> byPath;
        for (const FatPlacedFile& file : held) byPath[file.path] = &file;
        // The record of the last update is used only where the image's own FAT and directories agree with it.
        if (!update || !m_contents.Read(m_out, m_g)) byPath.clear();
        Keep(root, byPath);
        if (!Plan(root, true)) return FALSE;
        if (m_g.bits == 32) Put32(m_g.boot + 44, root.clusters[0]);
        if (!WriteDirectory(folder, root, true) || !Flush()) return FALSE;
        if (g_pause) g_pause();
        if (!WriteTables()) return FALSE;
        if (placed) {
            placed->clear();
            Collect(root, placed);
        }
        return TRUE;
    }

private:
    // The names of a listed folder as the image will hold them.
    BOOL Take(const FatTreeEntry& entry, Node* node)
    {
        for (const FatTreeEntry& c : entry.children) {
            if (c.name.size() > kMaxLongName) return Fail(ERROR_FILENAME_EXCED_RANGE);
            if (c.size > 0xFFFFFFFFull) return Fail(ERROR_FILE_TOO_LARGE);
            Node child;
            child.c = c;
            child.c.children.clear();
            child.path = node->path + L"\\" + c.name;
            if (!Take(c, &child)) return FALSE;
            node->children.push_back(std::move(child));
        }
        return TRUE;
    }

    // Files whose data the image holds already keep their clusters.
    void Keep(Node& node, const std::map<std::wstring, const FatPlacedFile*>& held)
    {
        for (Node& child : node.children) {
            if (child.c.attributes & FILE_ATTRIBUTE_DIRECTORY) {
                Keep(child, held);
                continue;
            }
            child.fresh = child.c.size > 0;
            auto it = held.find(child.path);
            if (!child.fresh || it == held.end()) continue;
            const FatPlacedFile& old = *it->second;
            if (old.size != child.c.size || !SameTime(old.written, child.c.written) ||
                !SameTime(old.created, child.c.created) || !old.changed || old.changed != child.c.changed ||
                !m_contents.Holds(old) ||
                old.clusters.size() != FatClustersFor(child.c.size, m_g.ClusterBytes()))
                continue;
            if (!Claim(old.clusters)) continue;
            child.clusters = old.clusters;
            child.fresh = false;
        }
    }

    bool Claim(const std::vector<DWORD>& chain)
    {
        for (DWORD c : chain)
            if (c < 2 || c >= m_g.clusters + 2 || m_fat[c]) return false;
        Link(chain);
        return true;
    }

    void Link(const std::vector<DWORD>& chain)
    {
        for (size_t i = 0; i < chain.size(); ++i) m_fat[chain[i]] = i + 1 < chain.size() ? chain[i + 1] : 0x0FFFFFFF;
        m_free -= (DWORD)chain.size();
    }

    void Unlink(std::vector<DWORD>& chain)
    {
        for (DWORD c : chain) m_fat[c] = 0;
        m_free += (DWORD)chain.size();
        if (!chain.empty()) m_low = std::min(m_low, chain.front());
        chain.clear();
    }

    // The lowest free clusters, as one run where the free space allows.
    BOOL Allocate(ULONGLONG count, std::vector<DWORD>* chain)
    {
        if (count > m_free) return Fail(ERROR_DISK_FULL);
        chain->clear();
        for (DWORD c = m_low; chain->size() < count; ++c)
            if (!m_fat[c]) chain->push_back(c);
        Link(*chain);
        while (m_low < m_g.clusters + 2 && m_fat[m_low]) ++m_low;
        return TRUE;
    }

    BOOL Plan(Node& node, bool root)
    {
        const DWORD entries = DirectoryEntries(Children(node), FatOwnSlots(root, root && Labelled()));
        if (root && m_g.bits != 32) {
            if (entries > m_g.rootEntries) return Fail(ERROR_DISK_FULL);
        } else if (!Allocate(FatDirectoryClusters(entries, m_g.ClusterBytes()), &node.clusters)) {
            return FALSE;
        }
        for (Node& child : node.children) {
            if (child.c.attributes & FILE_ATTRIBUTE_DIRECTORY) {
                if (!Plan(child, false)) return FALSE;
            } else if (child.fresh && !Allocate(FatClustersFor(child.c.size, m_g.ClusterBytes()), &child.clusters)) {
                return FALSE;
            }
        }
        return TRUE;
    }

    static std::vector<Child> Children(const Node& node)
    {
        std::vector<Child> children;
        for (const Node& child : node.children) children.push_back(child.c);
        return children;
    }

    // Calls write(offset, bytes) for each run of consecutive clusters of a chain.
    template <typename Write> BOOL ForEachRun(const std::vector<DWORD>& chain, Write write)
    {
        for (size_t i = 0; i < chain.size();) {
            size_t j = i + 1;
            while (j < chain.size() && chain[j] == chain[j - 1] + 1) ++j;
            if (!write(m_g.ClusterOffset(chain[i]), (ULONGLONG)(j - i) * m_g.ClusterBytes())) return FALSE;
            i = j;
        }
        return TRUE;
    }

    BOOL WriteFileData(const std::wstring& path, const Node& node)
    {
        HANDLE in = CreateFileW(CeHostPath(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
        if (in == INVALID_HANDLE_VALUE) return FALSE;
        m_buffer.resize(kCopyChunk);
        ULONGLONG left = node.c.size;
        // Whole clusters, the last one's end in zeros.
        BOOL ok = ForEachRun(node.clusters, [&](ULONGLONG at, ULONGLONG runBytes) {
            for (ULONGLONG done = 0; done < runBytes;) {
                const DWORD want = (DWORD)std::min<ULONGLONG>(kCopyChunk, runBytes - done);
                const DWORD data = (DWORD)std::min<ULONGLONG>(want, left);
                DWORD got = 0;
                // A file that shrank since it was listed is padded with zeros; its entry keeps the listed size.
                if (data && !ReadFile(in, m_buffer.data(), data, &got, nullptr)) return FALSE;
                memset(m_buffer.data() + got, 0, want - got);
                if (!Put(at + done, m_buffer.data(), want)) return FALSE;
                done += want;
                left -= data;
            }
            return TRUE;
        });
        CloseHandle(in);
        return ok;
    }

    // File data goes out in runs as large as the clusters written one after another allow.
    BOOL Put(ULONGLONG at, const BYTE* data, DWORD size)
    {
        if (!m_pending.empty() && (at != m_pendingAt + m_pending.size() || m_pending.size() + size > kPendingMax) &&
            !Flush())
            return FALSE;
        if (m_pending.empty()) m_pendingAt = at;
        m_pending.insert(m_pending.end(), data, data + size);
        return TRUE;
    }

    BOOL Flush()
    {
        const BOOL ok = m_pending.empty() || WriteImageBytes(m_out, m_pendingAt, m_pending.data(), (DWORD)m_pending.size());
        m_pending.clear();
        return ok;
    }

    BOOL WriteDirectory(const std::wstring& folder, Node& node, bool root)
    {
        std::vector<BYTE> dir;
        if (!root) {
            AppendDotEntry(dir, ".", node.clusters[0]);
            AppendDotEntry(dir, "..", m_parent);
        } else if (Labelled()) {
            BYTE e[kFatEntrySize] = {};
            memcpy(e, m_g.Label(), 11);
            e[11] = kAttrVolumeLabel;
            Put16(e + 24, 0x21);
            dir.insert(dir.end(), e, e + kFatEntrySize);
        }
        std::vector<std::wstring> names;
        std::vector<const char*> held;
        for (const Node& child : node.children) {
            names.push_back(child.c.name);
            held.push_back(m_contents.ShortNameOf(child.path));
        }
        FatShortNames shortNames(names, held);
        const DWORD self = root ? 0 : node.clusters[0];
        for (size_t i = 0; i < node.children.size(); ++i) {
            Node& child = node.children[i];
            const std::wstring path = Join(folder, child.c.name);
            if (child.c.attributes & FILE_ATTRIBUTE_DIRECTORY) {
                m_parent = self;
                if (!WriteDirectory(path, child, false)) return FALSE;
            } else if (child.fresh && !WriteFileData(path, child)) {
                const DWORD error = GetLastError();
                if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return FALSE;
                // Removed since the folder was listed: the image holds the folder as it is without it.
                Unlink(child.clusters);
                continue;
            }
            AppendEntries(dir, child.c, shortNames.Of(i), child.clusters.empty() ? 0 : child.clusters[0]);
        }
        if (root && m_g.bits != 32) {
            dir.resize((size_t)m_g.RootSectors() * m_g.bytesPerSector, 0);
            return WriteImageBytes(m_out, m_g.RootOffset(), dir.data(), (DWORD)dir.size());
        }
        dir.resize(node.clusters.size() * m_g.ClusterBytes(), 0);
        size_t at = 0;
        return ForEachRun(node.clusters, [&](ULONGLONG offset, ULONGLONG bytes) {
            BOOL ok = WriteImageBytes(m_out, offset, dir.data() + at, (DWORD)bytes);
            at += (size_t)bytes;
            return ok;
        });
    }

    void Collect(const Node& node, FatPlacement* placed)
    {
        for (const Node& child : node.children) {
            if (child.c.attributes & FILE_ATTRIBUTE_DIRECTORY) {
                Collect(child, placed);
            } else if (!child.clusters.empty()) {
                placed->push_back(FatPlacedFile{child.path, child.c.size, child.c.written, child.c.created,
                                                child.c.changed, child.clusters});
            }
        }
    }

    bool Labelled() const { return FatHasLabel(m_g.Label()); }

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
        // The backup never goes over the information sector, where a damaged field may put it.
        const DWORD backup = Le16(m_g.boot + 50), info = Le16(m_g.boot + 48);
        if (backup && backup < m_g.reserved && backup != info &&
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
        Put32(info + 488, m_free);
        Put32(info + 492, m_low);
        return WriteImageBytes(m_out, at, info, sizeof info);
    }

    HANDLE m_out;
    FatImageGeometry m_g;
    FatImageContents m_contents;
    std::vector<BYTE> m_buffer;   // one file's data on its way
    std::vector<BYTE> m_pending;  // file data not yet written, for the image from m_pendingAt on
    ULONGLONG m_pendingAt = 0;
    std::vector<DWORD> m_fat;
    DWORD m_free;
    DWORD m_low = 2;     // no cluster below is free
    DWORD m_parent = 0;  // first cluster of the directory whose sub-folder is being written
};

HANDLE OpenImage(const std::wstring& path, DWORD access)
{
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

// Copies everything before the FATs (partition table, boot and reserved sectors) from the model.
BOOL CopyReserved(HANDLE model, HANDLE out, const FatImageGeometry& g)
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

BOOL Close(HANDLE h, BOOL ok)
{
    DWORD error = GetLastError();
    CloseHandle(h);
    SetLastError(error);
    return ok;
}

} // namespace

void SetFatUpdatePause(FatUpdatePause pause)
{
    g_pause = pause;
}

namespace {

BOOL ListTree(const std::wstring& folder, FatTreeEntry* root, bool inLink)
{
    root->children.clear();
    if (!ListChildren(folder, &root->children, true, inLink)) return FALSE;
    // Names the host keeps apart by letter case alone are one name on the volume: no image holds them both.
    std::vector<const wchar_t*> names;
    for (const FatTreeEntry& child : root->children) names.push_back(child.name.c_str());
    std::sort(names.begin(), names.end(),
              [](const wchar_t* a, const wchar_t* b) { return CeCompareDevicePaths(a, b) < 0; });
    for (size_t i = 1; i < names.size(); ++i)
        if (CeSameDevicePath(names[i - 1], names[i])) return Fail(ERROR_ALREADY_EXISTS);
    for (FatTreeEntry& child : root->children)
        if ((child.attributes & FILE_ATTRIBUTE_DIRECTORY) && !child.heldEmpty &&
            !ListTree(Join(folder, child.name), &child, inLink || child.link))
            return FALSE;
    return TRUE;
}

ULONGLONG LargestFile(const std::wstring& folder, bool inLink)
{
    std::vector<Child> children;
    ListChildren(folder, &children, false, inLink);
    ULONGLONG largest = 0;
    for (const Child& c : children) {
        const bool folderEntered = (c.attributes & FILE_ATTRIBUTE_DIRECTORY) && !c.heldEmpty;
        largest = std::max(largest, folderEntered ? LargestFile(Join(folder, c.name), inLink || c.link) : c.size);
    }
    return largest;
}

} // namespace

BOOL ListFatTree(const std::wstring& folder, FatTreeEntry* root)
{
    return ListTree(folder, root, false);
}

ULONGLONG LargestFolderFile(const std::wstring& folder)
{
    return LargestFile(folder, false);
}

ULONGLONG CountFolderClusters(const std::wstring& folder, DWORD clusterBytes, const FatFolderVisit& visit)
{
    return clusterBytes ? CountClusters(folder, clusterBytes, visit) : 0;
}

DWORD CountFolderEntries(const std::wstring& folder, DWORD ownSlots, const std::wstring* going, size_t goingCount,
                         DWORD* goingEntries)
{
    std::vector<Child> children;
    ListChildren(folder, &children, false, false);
    DWORD n = ownSlots, gone = 0;
    for (const Child& c : children) {
        const DWORD entries = FatEntriesOfName(c.name);
        n += entries;
        if (!goingCount) continue;
        std::wstring upper = c.name;
        CharUpperBuffW(&upper[0], (DWORD)upper.size());
        if (std::find(going, going + goingCount, upper) != going + goingCount) gone += entries;
    }
    if (goingEntries) *goingEntries = gone;
    return n;
}

BOOL ReadImageVolume(const std::wstring& image, ImageVolume* volume)
{
    HANDLE h = OpenImage(image, GENERIC_READ);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    FatImageGeometry g;
    bool ok = ReadFatImageGeometry(h, &g);
    CloseHandle(h);
    if (!ok) return Fail(ERROR_UNRECOGNIZED_VOLUME);
    volume->clusterBytes = g.ClusterBytes();
    volume->clusters = g.clusters;
    volume->rootEntries = g.bits == 32 ? 0 : g.rootEntries;
    volume->labelled = FatHasLabel(g.Label());
    return TRUE;
}

ImageVolume FallbackImageVolume(ULONGLONG imageBytes)
{
    // FAT16 up to 512 MB with the fewest clusters of 512 bytes or more that stay under its limit, and a
    // root of 512 entries; FAT32 of 4 KB clusters above. Two FATs and the root are taken off the card.
    ImageVolume volume;
    const bool fat32 = imageBytes > 512ull * 1024 * 1024;
    volume.clusterBytes = fat32 ? 4096 : 512;
    while (!fat32 && imageBytes / volume.clusterBytes > kMaxFat16Clusters) volume.clusterBytes *= 2;
    volume.rootEntries = fat32 ? 0 : 512;
    const ULONGLONG clusters = imageBytes / volume.clusterBytes;
    const ULONGLONG overhead = kImageSectorSize + 2 * clusters * (fat32 ? 4 : 2) + volume.rootEntries * kFatEntrySize;
    volume.clusters = imageBytes > overhead ? (DWORD)((imageBytes - overhead) / volume.clusterBytes) : 0;
    return volume;
}

BOOL BuildFatImage(const std::wstring& folder, const std::wstring& model, const std::wstring& target)
{
    HANDLE in = OpenImage(model, GENERIC_READ);
    if (in == INVALID_HANDLE_VALUE) return FALSE;
    FatImageGeometry g;
    if (!ReadFatImageGeometry(in, &g)) return Close(in, Fail(ERROR_UNRECOGNIZED_VOLUME));
    HANDLE out = CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return Close(in, FALSE);
    LARGE_INTEGER end;
    end.QuadPart = (LONGLONG)g.imageBytes;
    BOOL ok = SetFilePointerEx(out, end, nullptr, FILE_BEGIN) && SetEndOfFile(out) && CopyReserved(in, out, g);
    Close(in, ok);
    FatTreeEntry tree;
    if (ok) ok = ListFatTree(folder, &tree) && Builder(out, g).Build(folder, tree, FatPlacement(), nullptr, false);
    return Close(out, ok);
}

BOOL UpdateFatImage(const std::wstring& folder, const FatTreeEntry& tree, const std::wstring& image,
                    const FatPlacement& held, FatPlacement* placed)
{
    HANDLE out = OpenImage(image, GENERIC_READ | GENERIC_WRITE);
    if (out == INVALID_HANDLE_VALUE) return FALSE;
    FatImageGeometry g;
    if (!ReadFatImageGeometry(out, &g)) return Close(out, Fail(ERROR_UNRECOGNIZED_VOLUME));
    return Close(out, Builder(out, g).Build(folder, tree, held, placed, true));
}
