// One CZipFile per archive path for the whole run, so panes and commands share the archives' trees.
#pragma once
#include "explorer/storage/ZipFile.h"

#include <memory>
#include <vector>

class CZipArchiveCache {
public:
    // Publishes itself (GetZipArchiveCache) until destroyed.
    CZipArchiveCache();
    ~CZipArchiveCache();
    CZipArchiveCache(const CZipArchiveCache&) = delete;
    CZipArchiveCache& operator=(const CZipArchiveCache&) = delete;

    // The archive of the path (compared without case), made on the first request; never opened here.
    CZipFile* GetArchive(const wchar_t* path);
    // The archive of the path when one was made, else NULL.
    CZipFile* FindArchive(const wchar_t* path) const;
    // Closes the reader of the path's archive, so the file is free to be replaced or deleted.
    void CloseArchive(const wchar_t* path);
    int GetCount() const { return (int)m_entries.size(); }

private:
    struct Entry {
        CString path;
        std::unique_ptr<CZipFile> archive;
    };
    std::vector<Entry> m_entries;
};

CZipArchiveCache* GetZipArchiveCache();
