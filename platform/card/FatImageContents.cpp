// A card image's files as its FAT and directories hold them, every chain and folder walk bounded.
#include "platform/card/FatImageContents.h"

#include "platform/device/DevicePaths.h"
#include "platform/fat/FatLayout.h"

#include <algorithm>
#include <cstring>

namespace {

// Decodes the image's first FAT into an array, then walks the directories from the root and
// records by path the first cluster, size and short name of what it finds. Holds and ShortNameOf
// answer from that snapshot alone, so image writes after Read stay unseen until Read runs again.
// FatImageHoldsBytes keeps no state and compares the clusters' data with the host file, without
// looking at the FAT or the directories.
constexpr BYTE kAttrLongName = 0x0F;
constexpr BYTE kAttrVolumeLabel = 0x08;
constexpr BYTE kAttrDirectory = 0x10;
constexpr int kMaxDepth = 128;
constexpr int kLongNameOffsets[kFatLongNameChars] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};

// "NAME.EXT" of an entry's 11 name bytes.
std::wstring ShortText(const BYTE* e)
{
    std::wstring text;
    // A stored 0x05 stands for a leading 0xE5, which as a first byte would mark the entry as
    // deleted.
    for (int i = 0; i < 8 && e[i] != ' '; ++i) text += (wchar_t)(i == 0 && e[i] == 0x05 ? 0xE5 : e[i]);
    if (e[8] != ' ') text += L'.';
    for (int i = 8; i < 11 && e[i] != ' '; ++i) text += (wchar_t)e[i];
    return text;
}

} // namespace

BOOL FatImageContents::Read(HANDLE image, const FatImageGeometry& geometry)
{
    m_image = image;
    m_g = geometry;
    const size_t entries = (size_t)m_g.clusters + 2;
    const size_t bytes = m_g.bits == 12 ? (entries * 3 + 1) / 2 : entries * (m_g.bits / 8);
    std::vector<BYTE> table(bytes + 1, 0);
    if (!ReadImageBytes(image, m_g.FatOffset(0), table.data(), (DWORD)bytes)) return FALSE;
    m_fat.resize(entries);
    for (size_t n = 0; n < entries; ++n) {
        if (m_g.bits == 12) {
            // FAT12 packs two entries into three bytes: clusters 2 and 3 share byte 4, so 2 takes
            // the low 12 bits read at byte 3, and 3 the high 12 bits read at byte 4.
            const WORD pair = Le16(&table[n + n / 2]);
            m_fat[n] = n & 1 ? pair >> 4 : pair & 0xFFF;
        } else {
            // The top four bits of a FAT32 entry are reserved and not part of the cluster number.
            m_fat[n] = m_g.bits == 16 ? Le16(&table[2 * n]) : Le32(&table[4 * n]) & 0x0FFFFFFF;
        }
    }
    m_end = m_g.bits == 12 ? 0xFF8 : m_g.bits == 16 ? 0xFFF8 : 0x0FFFFFF8;
    m_walked.assign(entries, false);
    m_entries.clear();
    std::vector<BYTE> root;
    if (m_g.bits == 32) {
        for (DWORD cluster : FolderChain(Le32(m_g.boot + 44))) {
            const size_t at = root.size();
            root.resize(at + m_g.ClusterBytes());
            // The FAT was read, so this is still a success, but with no entries recorded Holds
            // refuses every file.
            if (!ReadImageBytes(image, m_g.ClusterOffset(cluster), &root[at], m_g.ClusterBytes())) return TRUE;
        }
    } else {
        root.resize((size_t)m_g.RootSectors() * m_g.bytesPerSector);
        if (!ReadImageBytes(image, m_g.RootOffset(), root.data(), (DWORD)root.size())) return TRUE;
    }
    Walk(root, std::wstring(), 0);
    return TRUE;
}

std::vector<DWORD> FatImageContents::FolderChain(DWORD first)
{
    std::vector<DWORD> chain;
    // Marks last for the whole walk, so a looping chain stops at its first repeat and a folder
    // whose chain joins another's gets only the clusters before the join.
    for (DWORD c = first; IsData(c) && !m_walked[c]; c = Next(c)) {
        m_walked[c] = true;
        chain.push_back(c);
    }
    return chain;
}

void FatImageContents::Walk(const std::vector<BYTE>& dir, const std::wstring& path, int depth)
{
    std::wstring longName;
    int parts = 0, nextPart = 0;
    BYTE sum = 0;
    for (size_t at = 0; at + kFatEntrySize <= dir.size(); at += kFatEntrySize) {
        const BYTE* e = &dir[at];
        if (e[0] == 0) return;
        if (e[0] == 0xE5) {
            parts = 0;
            continue;
        }
        // Long name parts precede their short entry, last part first: a 20-character name comes as
        // 0x42 (characters 13 to 25), then 0x01 (0 to 12). They carry the volume label bit too, so
        // this test must come before the label's.
        if ((e[11] & 0x3F) == kAttrLongName) {
            const int part = e[0] & 0x1F;
            if (e[0] & 0x40) {
                parts = part;
                nextPart = part;
                sum = e[13];
                longName.assign((size_t)part * kFatLongNameChars, L'\0');
            }
            // A part out of order or with another checksum drops the whole long name; refusing
            // part 0 also keeps the index below from going negative.
            if (!parts || part != nextPart || part == 0 || e[13] != sum) {
                parts = 0;
                continue;
            }
            for (DWORD i = 0; i < kFatLongNameChars; ++i)
                longName[(part - 1) * kFatLongNameChars + i] = (wchar_t)Le16(e + kLongNameOffsets[i]);
            --nextPart;
            continue;
        }
        // The checksum ties the parts to this short entry; when it differs or parts are lacking,
        // the short name serves as the path.
        const bool named = parts && nextPart == 0 && FatShortNameChecksum((const char*)e) == sum;
        parts = 0;
        if (e[11] & kAttrVolumeLabel) continue;
        // A name that fills its last part exactly has no terminator, so the full length is taken.
        std::wstring name = named ? longName.substr(0, std::min(longName.find(L'\0'), longName.size())) : ShortText(e);
        if (name == L"." || name == L"..") continue;
        const DWORD first = (m_g.bits == 32 ? (DWORD)Le16(e + 20) << 16 : 0) | Le16(e + 26);
        const std::wstring child = path + L"\\" + name;
        Entry& entry = m_entries[child];
        entry = Entry{first, Le32(e + 28), (e[11] & kAttrDirectory) != 0};
        memcpy(entry.shortName, e, 11);
        if (!entry.folder) continue;
        // The folder itself stays recorded; only its contents are left out.
        if (depth >= kMaxDepth) continue;
        std::vector<BYTE> inner;
        for (DWORD cluster : FolderChain(first)) {
            const size_t end = inner.size();
            inner.resize(end + m_g.ClusterBytes());
            if (!ReadImageBytes(m_image, m_g.ClusterOffset(cluster), &inner[end], m_g.ClusterBytes())) {
                // Clusters read before the failure still give their entries.
                inner.resize(end);
                break;
            }
        }
        Walk(inner, child, depth + 1);
    }
}

bool FatImageContents::Holds(const FatPlacedFile& file) const
{
    auto it = m_entries.find(file.path);
    // A file without clusters is never held, as there is no chain to check.
    if (it == m_entries.end() || it->second.folder || file.clusters.empty() || it->second.first != file.clusters[0] ||
        it->second.size != file.size)
        return false;
    for (size_t i = 0; i < file.clusters.size(); ++i) {
        const DWORD c = file.clusters[i];
        if (!IsData(c)) return false;
        const DWORD next = Next(c);
        // For clusters 5, 6, 9 the FAT must hold 6 at 5, 9 at 6 and an end mark at 9.
        if (i + 1 < file.clusters.size() ? next != file.clusters[i + 1] : !IsEnd(next)) return false;
    }
    return true;
}

// The pointer leads into the recorded entry, has no terminating zero and is good only until the
// next Read.
const char* FatImageContents::ShortNameOf(const std::wstring& path) const
{
    auto it = m_entries.find(path);
    return it == m_entries.end() ? nullptr : it->second.shortName;
}

bool FatImageHoldsBytes(HANDLE image, const FatImageGeometry& geometry, const std::wstring& hostFile,
                        const FatPlacedFile& file)
{
    const DWORD clusterBytes = geometry.ClusterBytes();
    if (file.clusters.size() != FatClustersFor(file.size, clusterBytes)) return false;
    HANDLE in = CreateFileW(CeHostPath(hostFile).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
    if (in == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size = {};
    bool same = GetFileSizeEx(in, &size) && (ULONGLONG)size.QuadPart == file.size;
    std::vector<BYTE> held(clusterBytes), now(clusterBytes);
    ULONGLONG left = file.size;
    for (size_t i = 0; same && i < file.clusters.size(); ++i) {
        // The last cluster is compared only up to the file's end: 10000 bytes in 4096-byte
        // clusters compare as 4096, 4096 and 1808.
        const DWORD want = (DWORD)std::min<ULONGLONG>(clusterBytes, left);
        DWORD got = 0;
        // The range is checked first, so no offset outside the volume's clusters is read.
        same = file.clusters[i] >= 2 && file.clusters[i] - 2 < geometry.clusters &&
               ReadImageBytes(image, geometry.ClusterOffset(file.clusters[i]), held.data(), want) &&
               ReadFile(in, now.data(), want, &got, nullptr) && got == want && !memcmp(held.data(), now.data(), want);
        left -= want;
    }
    CloseHandle(in);
    return same;
}
