// CFATHelper's program-wide state: cache settings, progress sink, stop flag; building and rebuilding caches.
#include "explorer/storage/FATHelper.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/Settings.h"

namespace {

// Shared by every volume. All zero until Reset() fills it, so InitCaches() before that would skip
// both caches.
FATCACHESETTINGS g_settings = {};
// Borrowed pointer that nothing here deletes, so whoever registers a sink must set it back to null
// before destroying it.
CFATProgressSink* g_sink = nullptr;
// Keeps its last value across Reset() and InvalidateCache(); only SetStop() changes it.
BOOL g_stop = FALSE;

const wchar_t* TrueFalse(DWORD value)
{
    return value ? L"TRUE" : L"FALSE";
}

// The settings in the order the log lists them; a flag is written TRUE or FALSE, a number in decimal.
struct LoggedSetting {
    const wchar_t* name;
    // A pointer to member lets one loop read every setting, which requires each of them, flags
    // included, to be a DWORD.
    DWORD FATCACHESETTINGS::*member;
    bool flag;
};
// A setting added to FATCACHESETTINGS shows up in the log only once it has a row here.
constexpr LoggedSetting kLoggedSettings[] = {
    {L"m_bCacheFAT", &FATCACHESETTINGS::m_bCacheFAT, true},
    {L"m_bFATCacheIsDynamic", &FATCACHESETTINGS::m_bFATCacheIsDynamic, true},
    {L"m_bFATCacheIsReadOnDemand", &FATCACHESETTINGS::m_bFATCacheIsReadOnDemand, true},
    {L"m_bFATCacheIsWriteBack", &FATCACHESETTINGS::m_bFATCacheIsWriteBack, true},
    {L"m_dwFATCacheInitialSize", &FATCACHESETTINGS::m_dwFATCacheInitialSize, false},
    {L"m_dwFATCacheMinSize", &FATCACHESETTINGS::m_dwFATCacheMinSize, false},
    {L"m_dwFATCacheHitRefCountIncrease", &FATCACHESETTINGS::m_dwFATCacheHitRefCountIncrease, false},
    {L"m_dwFATCacheRefCountNew", &FATCACHESETTINGS::m_dwFATCacheRefCountNew, false},
    {L"m_dwFATCacheRefAgeDecrease", &FATCACHESETTINGS::m_dwFATCacheRefAgeDecrease, false},
    {L"m_dwFATCacheRefMinAge", &FATCACHESETTINGS::m_dwFATCacheRefMinAge, false},
    {L"m_dwMaxSeqSectorsInCache", &FATCACHESETTINGS::m_dwMaxSeqSectorsInCache, false},
    {L"m_bCacheClusters", &FATCACHESETTINGS::m_bCacheClusters, true},
    {L"m_dwClusterCacheInitialSize", &FATCACHESETTINGS::m_dwClusterCacheInitialSize, false},
    {L"m_dwClusterCacheMinSize", &FATCACHESETTINGS::m_dwClusterCacheMinSize, false},
    {L"m_dwClusterCacheHitRefCountIncrease", &FATCACHESETTINGS::m_dwClusterCacheHitRefCountIncrease, false},
    {L"m_dwClusterCacheRefCountNew", &FATCACHESETTINGS::m_dwClusterCacheRefCountNew, false},
    {L"m_dwClusterCacheRefAgeDecrease", &FATCACHESETTINGS::m_dwClusterCacheRefAgeDecrease, false},
    {L"m_dwClusterCacherefMinAge", &FATCACHESETTINGS::m_dwClusterCacherefMinAge, false},
};

} // namespace

// Opens no volume and builds no cache; it only loads the settings that a later FATInit() passes on
// through InitCaches().
BOOL CFATHelper::Initialize()
{
    LogTrace(L"CFATHelper::Initialize()...");
    LogNotice(L"FATHelper version: v1.2 (FAT12/FAT16/FAT32)");
    Reset();
    LogTrace(L"CFATHelper::Initialize()");
    return TRUE;
}

BOOL CFATHelper::Finalize()
{
    LogTrace(L"CFATHelper::Finalize()...");
    LogTrace(L"CFATHelper::Finalize()");
    return TRUE;
}

// Takes a snapshot of the global settings: a later change there has no effect here until the next
// Reset(), which also overwrites whatever was changed through GetCacheSettings(). Caches already
// built for an open volume are not touched; InvalidateCache() rebuilds them.
BOOL CFATHelper::Reset()
{
    const GlobalSettings& s = GetGlobalSettings();
    g_settings.m_bCacheFAT = s.m_bCacheFAT;
    g_settings.m_bFATCacheIsDynamic = s.m_bFATCacheIsDynamic;
    g_settings.m_bFATCacheIsWriteBack = s.m_bFATCacheIsWriteBack;
    g_settings.m_bFATCacheIsReadOnDemand = s.m_bFATCacheIsReadOnDemand;
    g_settings.m_dwFATCacheInitialSize = s.m_dwFATCacheInitialSize;
    // This and the other literal values below are fixed here and do not come from the global
    // settings.
    g_settings.m_dwFATCacheMinSize = 4;
    g_settings.m_dwFATCacheHitRefCountIncrease = 3;
    g_settings.m_dwFATCacheRefCountNew = 20;
    g_settings.m_dwFATCacheRefAgeDecrease = 1;
    g_settings.m_dwFATCacheRefMinAge = 1;
    g_settings.m_dwMaxSeqSectorsInCache = 16;
    g_settings.m_bCacheClusters = s.m_bCacheClusters;
    g_settings.m_dwClusterCacheInitialSize = s.m_dwClusterCacheInitialSize;
    g_settings.m_dwClusterCacheMinSize = 4;
    g_settings.m_dwClusterCacheHitRefCountIncrease = 3;
    g_settings.m_dwClusterCacheRefCountNew = 20;
    g_settings.m_dwClusterCacheRefAgeDecrease = 1;
    g_settings.m_dwClusterCacherefMinAge = 1;
    // Drops the registered sink, so SetProgressSink() has to come after Initialize() or Reset(),
    // not before.
    g_sink = nullptr;
    return TRUE;
}

void CFATHelper::DumpSettings()
{
    LogTrace(L"CFATHelper::DumpSettings()...");
    for (const LoggedSetting& setting : kLoggedSettings) {
        const DWORD value = g_settings.*setting.member;
        if (setting.flag) LogNotice(L"  %s = %s", setting.name, TrueFalse(value));
        else LogNotice(L"  %s = %d", setting.name, value);
    }
    LogTrace(L"CFATHelper::DumpSettings()");
}

// Hands out the live settings, not a copy. A cache switched on or off through the reference takes
// effect for a volume when InitCaches() next runs for it.
FATCACHESETTINGS& CFATHelper::GetCacheSettings()
{
    return g_settings;
}

void CFATHelper::SetProgressSink(CFATProgressSink* sink)
{
    g_sink = sink;
}

void CFATHelper::SetStop(BOOL stop)
{
    LogTrace(L"CFATHelper::SetStop(bStop='%s')...", stop ? L"TRUE" : L"FALSE)");
    g_stop = stop;
    LogTrace(L"CFATHelper::SetStop()");
}

BOOL CFATHelper::IsStopped()
{
    return g_stop;
}

// Without a sink the report is dropped, so callers need not check for one. The sink's first two
// arguments are always 0.
void CFATHelper::Progress(DWORD a, DWORD b, DWORD code, DWORD c, DWORD d)
{
    if (g_sink) g_sink->OnProgress(0, 0, a, b, code, c, d);
}

// Returns TRUE whatever the cache builders do, since a volume also works uncached:
// GetFATClusterValue() reads from the device when bFATCached is 0.
BOOL CFATHelper::InitCaches(FATVOLUME* volume)
{
    // A negative nActiveFAT selects FAT 0, the same choice GetFATClusterValue() makes for its
    // default: -1 gives FAT 0, 1 gives FAT 1. The two must agree, because a lookup in a FAT other
    // than the cached one goes to the device each time.
    if (g_settings.m_bCacheFAT)
        InitFATCache(volume, volume->nActiveFAT < 0 ? 0 : (DWORD)volume->nActiveFAT, g_settings.m_bFATCacheIsDynamic,
                     g_settings.m_bFATCacheIsWriteBack, g_settings.m_bFATCacheIsReadOnDemand);
    else
        LogNotice(L"  FAT cache is not enabled, skipping...");
    if (g_settings.m_bCacheClusters) InitClustCache(volume);
    else LogNotice(L"  Cluster cache is not enabled, skipping...");
    return TRUE;
}

// Rebuilds the caches under the current settings while the volume stays open; unlike FATClose(),
// it keeps the device handle.
void CFATHelper::InvalidateCache(FATVOLUME* volume)
{
    if (!volume) {
        LogWarn(L"  Cannot release caches, volume is NULL...");
        return;
    }
    LogNotice(L"  Releasing caches...");
    // Must come before the release, while the cached FAT sectors still exist to be written back.
    if (volume->bFATCached && volume->bFATCacheWriteBack) FlushFATCache(volume);
    ReleaseFATCache(volume);
    ReleaseClustCache(volume);
    // The read-ahead window also holds copies of card sectors; if it were kept, ReadCluster()
    // could still serve old data from it after both caches were emptied.
    ForgetReadAhead(volume);
    LogNotice(L"  Re-initializing caches...");
    InitCaches(volume);
}
