// What a card image's own FAT and directories say about its files, read before the record kept beside the image
// is trusted: a placement is used only where the image itself agrees with it.
#pragma once
#include "platform/fat/DiskImage.h"
#include "platform/card/FatImageBuilder.h"

#include <windows.h>
#include <map>
#include <string>
#include <vector>

class FatImageContents {
public:
    // Reads the first FAT and walks the directories from the root: each folder's chain is followed at most once
    // and to at most the volume's clusters, 128 levels deep at most. FALSE when the FAT cannot be read; a
    // folder that cannot be read holds no files.
    BOOL Read(HANDLE image, const FatImageGeometry& geometry);
    // TRUE when the image holds the file at exactly these clusters: its directory entry, found by its path,
    // names the first of them and the file's size, and the FAT links each to the next and ends the chain at the
    // last. Clusters outside the volume, free, looping or leading elsewhere fail.
    bool Holds(const FatPlacedFile& file) const;
    // The 11 name bytes of the entry at path ("\a\b.txt", file or folder), or nullptr when the image holds none.
    const char* ShortNameOf(const std::wstring& path) const;

private:
    struct Entry {
        DWORD first = 0;
        ULONGLONG size = 0;
        bool folder = false;
        char shortName[11] = {};
    };
    DWORD Next(DWORD cluster) const { return m_fat[cluster]; }
    bool IsData(DWORD cluster) const { return cluster >= 2 && cluster < m_fat.size(); }
    bool IsEnd(DWORD value) const { return value >= m_end; }
    // The clusters of a folder's chain, each taken once in the whole walk.
    std::vector<DWORD> FolderChain(DWORD first);
    void Walk(const std::vector<BYTE>& dir, const std::wstring& path, int depth);

    HANDLE m_image = INVALID_HANDLE_VALUE;
    FatImageGeometry m_g;
    std::vector<DWORD> m_fat;       // entries of clusters 0 to the last
    std::vector<bool> m_walked;     // folder clusters already read
    DWORD m_end = 0;                // the lowest end-of-chain mark
    std::map<std::wstring, Entry> m_entries;  // files and folders by path below the root, "\a\b.txt"
};

// TRUE when the image holds at the file's clusters the bytes the host file has now, and the host file is of the
// placement's size.
bool FatImageHoldsBytes(HANDLE image, const FatImageGeometry& geometry, const std::wstring& hostFile,
                        const FatPlacedFile& file);
