// Writes a FAT12, FAT16 or FAT32 volume image that holds the files of a host folder, in the geometry of an
// existing image (boot sector, FAT size, cluster size and volume label kept), by the directory layout rules
// of FatLayout.h. An image brought up to date again keeps the clusters of the files that did not change, and
// the short names of the names it held: only new and changed files' data, the directories and the FATs are
// written.
#pragma once
#include "platform/card/StorageCard.h"

#include <windows.h>
#include <functional>
#include <string>
#include <vector>

// Where the image holds one file's data: its path below the folder ("\a\b.txt"), the size and times it had
// when written (changed: the host's change time, which no program can set back; 0 when it may still change
// within the same tick of the host's clock, so the data is written again), and its clusters in chain order.
struct FatPlacedFile {
    std::wstring path;
    ULONGLONG size = 0;
    FILETIME written = {}, created = {};
    ULONGLONG changed = 0;
    std::vector<DWORD> clusters;
};
using FatPlacement = std::vector<FatPlacedFile>;

// A folder tree as the image holds it, listed once for the card's fingerprint and its update: names, the
// attributes as the device has them, sizes and times; a folder's children in the image's order.
struct FatTreeEntry {
    std::wstring name;
    DWORD attributes = 0;
    ULONGLONG size = 0;
    FILETIME created = {}, accessed = {}, written = {};
    ULONGLONG changed = 0;  // the host's change time of the entry: any write, attribute or time set moves it
    bool link = false;  // a folder link (made on the host)
    // A folder link to a folder the walk is inside (its own, or one above it), or one met in a folder that a
    // link leads to: held as an empty folder, never entered, so no walk of the tree goes round it or from
    // link to link through every way a set of links offers.
    bool heldEmpty = false;
    std::vector<FatTreeEntry> children;
};
// FALSE (last error set) when a folder of the tree cannot be listed, or holds two names that differ in letter
// case alone (ERROR_ALREADY_EXISTS: the volume takes them as one).
BOOL ListFatTree(const std::wstring& folder, FatTreeEntry* root);

// Clusters a folder tree needs on a volume of this cluster size: every file rounded up to whole clusters
// and every sub-folder's directory; the root's own directory is not counted (FAT12/16 keep it apart). visit
// (when given) is told each folder's path just before the folder is listed.
ULONGLONG CountFolderClusters(const std::wstring& folder, DWORD clusterBytes, const FatFolderVisit& visit = nullptr);

// The size of the largest file in a folder tree, walked as the image and the count walk it; 0 for none.
ULONGLONG LargestFolderFile(const std::wstring& folder);

// Directory entries a folder's listing takes, its own slots (FatOwnSlots) included; in *goingEntries (when
// given) the entries of those of its names that are in `going` (upper case).
DWORD CountFolderEntries(const std::wstring& folder, DWORD ownSlots, const std::wstring* going = nullptr,
                         size_t goingCount = 0, DWORD* goingEntries = nullptr);

// The volume in an image as the card's accounting needs it: cluster size, data clusters, the entries of a
// FAT12/16 root directory, which lies apart from the clusters (0 on FAT32, whose root takes clusters), and
// whether the volume has a label (which takes a root entry).
struct ImageVolume {
    DWORD clusterBytes = 0, clusters = 0, rootEntries = 0;
    bool labelled = false;
};
// FALSE when the image holds no volume.
BOOL ReadImageVolume(const std::wstring& image, ImageVolume* volume);
// The volume a card of this many bytes gets when its image holds none that can be read: the cluster size,
// clusters and root entries a FAT formatter gives such a card, without a label.
ImageVolume FallbackImageVolume(ULONGLONG imageBytes);

// Writes a new image at target (another file than model) holding folder's files in the geometry of the
// image at model. FALSE (last error set) when the model holds no volume, the files do not fit
// (ERROR_DISK_FULL) or a file cannot be read or written; target is then incomplete.
BOOL BuildFatImage(const std::wstring& folder, const std::wstring& model, const std::wstring& target);
// Brings the image in place up to date with folder, whose tree was listed by ListFatTree. `held` says where the image holds files' data (the
// placement of its last update); a file of the same path, size and times keeps its clusters unwritten.
// *placed gets the new placement. FALSE (last error set) as for BuildFatImage; when the files do not fit,
// or a name or size cannot be held, the image is left as it was.
BOOL UpdateFatImage(const std::wstring& folder, const FatTreeEntry& tree, const std::wstring& image,
                    const FatPlacement& held, FatPlacement* placed);
// Test hook: called by each update after the directories are written and before the FATs are, when the image
// is half written (nullptr: none).
using FatUpdatePause = void (*)();
void SetFatUpdatePause(FatUpdatePause pause);
