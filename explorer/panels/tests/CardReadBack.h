// A card folder's entries as the card's image holds them, read back by the raw FAT reader, and as the device
// lists them: what a test compares to see that the image agrees with the card's folder.
#pragma once
#include <windows.h>

#include <map>
#include <string>

namespace fileops_test {

// Upper-case names to sizes; folders as kFolderEntry; ".", ".." and the volume label left out.
using Entries = std::map<std::wstring, ULONGLONG>;
constexpr ULONGLONG kFolderEntry = ~0ull;

// *fatEntries: how many entries the reader handed over (0: the image was not read).
Entries ImageEntries(const std::wstring& folder, int* fatEntries);
Entries FolderEntries(const std::wstring& folder);

} // namespace fileops_test
