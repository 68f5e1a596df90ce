// One CZipFile per archive path for the whole run.
#include "explorer/storage/ZipArchiveCache.h"
#include "platform/device/DevicePaths.h"

namespace {
// Null before a cache is constructed and after the published one is destroyed.
CZipArchiveCache* g_cache = nullptr;
}

CZipArchiveCache::CZipArchiveCache() { g_cache = this; }

CZipArchiveCache::~CZipArchiveCache()
{
    // A cache constructed later may have taken the pointer over; then it is not cleared.
    if (g_cache == this) g_cache = nullptr;
}

CZipFile* CZipArchiveCache::FindArchive(const wchar_t* path) const
{
    for (const Entry& entry : m_entries)
        if (CeSameDevicePath(entry.path, path)) return entry.archive.get();
    return nullptr;
}

CZipFile* CZipArchiveCache::GetArchive(const wchar_t* path)
{
    if (CZipFile* found = FindArchive(path)) return found;
    Entry entry;
    entry.path = path;
    entry.archive.reset(new CZipFile);
    entry.archive->SetPath(path);
    // Growing the vector moves the owning pointers, not the CZipFile objects, so pointers handed
    // out earlier stay valid while the cache lives.
    m_entries.push_back(std::move(entry));
    return m_entries.back().archive.get();
}

// The entry stays in the cache, and later requests get the same object.
void CZipArchiveCache::CloseArchive(const wchar_t* path)
{
    if (CZipFile* found = FindArchive(path)) found->Close();
}

CZipArchiveCache* GetZipArchiveCache() { return g_cache; }
