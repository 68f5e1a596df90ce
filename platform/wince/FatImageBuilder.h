// Writes a FAT12, FAT16 or FAT32 volume image that holds the files of a host folder, in the geometry of an
// existing image (boot sector, FAT size, cluster size and volume label kept). Files get one contiguous run
// of clusters each; names that are no upper-case 8.3 name get long-name entries and a "~n" short name.
#pragma once
#include <windows.h>
#include <string>

// Clusters a folder tree needs on a volume of this cluster size: every file rounded up to whole clusters
// and every sub-folder's directory; the root's own directory is not counted (FAT12/16 keep it apart).
ULONGLONG CountFolderClusters(const std::wstring& folder, DWORD clusterBytes);

// The cluster size and the number of data clusters of the volume in an image; FALSE when it holds none.
BOOL ReadImageClusterGeometry(const std::wstring& image, DWORD* clusterBytes, DWORD* clusters);

// Writes a new image at target (another file than model) holding folder's files in the geometry of the
// image at model. FALSE (last error set) when the model holds no volume, the files do not fit
// (ERROR_DISK_FULL) or a file cannot be read or written; target is then incomplete.
BOOL BuildFatImage(const std::wstring& folder, const std::wstring& model, const std::wstring& target);
