// Writes a FAT12, FAT16 or FAT32 volume image that holds the files of a host folder, in the geometry of an
// existing image (boot sector, FAT size, cluster size and volume label kept). Files get one contiguous run
// of clusters each; names that are no upper-case 8.3 name get long-name entries and a "~n" short name.
#pragma once
#include <windows.h>
#include <string>

// Clusters a folder tree needs on a volume of this cluster size: every file rounded up to whole clusters
// and every sub-folder's directory; the root's own directory is not counted (FAT12/16 keep it apart).
ULONGLONG CountFolderClusters(const std::wstring& folder, DWORD clusterBytes);

// Directory entries one name takes in its folder: its short entry and, for a name that is no upper-case 8.3
// name, its long-name entries.
DWORD DirectoryEntriesOfName(const std::wstring& name);
// Directory entries a folder's listing takes ("." and ".." of a sub-folder, the label's slot of a root); in
// *goingEntries (when given) the entries of those of its names that are in `going` (upper case).
DWORD CountFolderEntries(const std::wstring& folder, bool root, const std::wstring* going = nullptr,
                         size_t goingCount = 0, DWORD* goingEntries = nullptr);
// Clusters a directory of this many entries takes: at least one.
DWORD DirectoryClustersFor(DWORD entries, DWORD clusterBytes);

// The volume in an image as the card's accounting needs it: cluster size, data clusters, and the entries of
// a FAT12/16 root directory, which lies apart from the clusters (0 on FAT32, whose root takes clusters).
struct ImageVolume {
    DWORD clusterBytes = 0, clusters = 0, rootEntries = 0;
};
// FALSE when the image holds no volume.
BOOL ReadImageVolume(const std::wstring& image, ImageVolume* volume);

// Writes a new image at target (another file than model) holding folder's files in the geometry of the
// image at model. FALSE (last error set) when the model holds no volume, the files do not fit
// (ERROR_DISK_FULL) or a file cannot be read or written; target is then incomplete.
BOOL BuildFatImage(const std::wstring& folder, const std::wstring& model, const std::wstring& target);
