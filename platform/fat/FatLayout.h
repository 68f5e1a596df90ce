// The layout rules of a FAT directory, kept once for the card image's builder and the card's room count:
// which names are stored as they are, the short name every other name gets, the entries a name takes, the
// slots a directory keeps for itself, and the clusters files and directories take.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

constexpr DWORD kFatEntrySize = 32;
constexpr DWORD kFatLongNameChars = 13;  // UTF-16 units of a name held by one long-name entry

// TRUE for an upper-case 8.3 name of short-name characters whose base names no device ("AUX.TXT" is none),
// stored as it is without long-name entries; out gets its 11 name bytes.
bool FatPlainShortName(const std::wstring& name, char out[11]);
// The code page of short names and the volume label, written by the card image and read by the raw FAT
// reader: the device's OEM code page, as mtools keeps them.
UINT FatNameCodePage();
// Directory entries one name takes in its folder: its short entry and, for a name that is no upper-case 8.3
// name, its long-name entries.
DWORD FatEntriesOfName(const std::wstring& name);
// TRUE when the 11 bytes of a boot sector's label field name a label ("NO NAME" and blanks do not).
bool FatHasLabel(const char label[11]);
// Entries a directory takes before its names: "." and ".." in a sub-folder; in a root, the volume label's
// entry when the volume has a label.
DWORD FatOwnSlots(bool root, bool labelled);
// The checksum of a short entry's 11 name bytes that its long-name entries carry.
BYTE FatShortNameChecksum(const char name[11]);
// Clusters bytes of file data take.
ULONGLONG FatClustersFor(ULONGLONG bytes, DWORD clusterBytes);
// Clusters a directory of this many entries takes: at least one.
DWORD FatDirectoryClusters(DWORD entries, DWORD clusterBytes);

// The short names of one folder's names. Names that are upper-case 8.3 names keep them, whatever they look
// like ("FOOBAR~1.TXT" too); then a name keeps the short name the image gave it before (held[i], when given
// and not nullptr) while that is free, so a name made later never takes an older name's alias; then, in the
// order given, a name that lost nothing in its alias's letters but their case and the letters the code page
// lacks takes those letters when they are free ("readme.txt" is README.TXT, "日本語.txt" ___.TXT, beside
// their long names), and every other name the first free "~n" alias of its letters, as mtools names them.
class FatShortNames {
public:
    explicit FatShortNames(const std::vector<std::wstring>& names, const std::vector<const char*>& held = {});
    // The 11 name bytes of names[index].
    const char* Of(size_t index) const { return m_names[index].data(); }

private:
    std::vector<std::string> m_names;
};
