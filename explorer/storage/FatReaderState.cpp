// CFATHelper's program-wide state: cache settings, progress sink, stop flag; building and rebuilding caches.
#include "explorer/storage/FATHelper.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/Settings.h"

namespace {

FATCACHESETTINGS g_settings = {};
CFATProgressSink* g_sink = nullptr;
BOOL g_stop = FALSE;

const wchar_t* TrueFalse(DWORD value)
{
    return value ? L"TRUE" : L"FALSE";
}

} // namespace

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

BOOL CFATHelper::Reset()
{
    const GlobalSettings& s = GetGlobalSettings();
    g_settings.m_bCacheFAT = s.m_bCacheFAT;
    g_settings.m_bFATCacheIsDynamic = s.m_bFATCacheIsDynamic;
    g_settings.m_bFATCacheIsWriteBack = s.m_bFATCacheIsWriteBack;
    g_settings.m_bFATCacheIsReadOnDemand = s.m_bFATCacheIsReadOnDemand;
    g_settings.m_dwFATCacheInitialSize = s.m_dwFATCacheInitialSize;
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
    g_sink = nullptr;
    return TRUE;
}

void CFATHelper::DumpSettings()
{
    LogTrace(L"CFATHelper::DumpSettings()...");
    const FATCACHESETTINGS& s = g_settings;
    LogNotice(L"  m_bCacheFAT = %s", TrueFalse(s.m_bCacheFAT));
    LogNotice(L"  m_bFATCacheIsDynamic = %s", TrueFalse(s.m_bFATCacheIsDynamic));
    LogNotice(L"  m_bFATCacheIsReadOnDemand = %s", TrueFalse(s.m_bFATCacheIsReadOnDemand));
    LogNotice(L"  m_bFATCacheIsWriteBack = %s", TrueFalse(s.m_bFATCacheIsWriteBack));
    LogNotice(L"  m_dwFATCacheInitialSize = %d", s.m_dwFATCacheInitialSize);
    LogNotice(L"  m_dwFATCacheMinSize = %d", s.m_dwFATCacheMinSize);
    LogNotice(L"  m_dwFATCacheHitRefCountIncrease = %d", s.m_dwFATCacheHitRefCountIncrease);
    LogNotice(L"  m_dwFATCacheRefCountNew = %d", s.m_dwFATCacheRefCountNew);
    LogNotice(L"  m_dwFATCacheRefAgeDecrease = %d", s.m_dwFATCacheRefAgeDecrease);
    LogNotice(L"  m_dwFATCacheRefMinAge = %d", s.m_dwFATCacheRefMinAge);
    LogNotice(L"  m_dwMaxSeqSectorsInCache = %d", s.m_dwMaxSeqSectorsInCache);
    LogNotice(L"  m_bCacheClusters = %s", TrueFalse(s.m_bCacheClusters));
    LogNotice(L"  m_dwClusterCacheInitialSize = %d", s.m_dwClusterCacheInitialSize);
    LogNotice(L"  m_dwClusterCacheMinSize = %d", s.m_dwClusterCacheMinSize);
    LogNotice(L"  m_dwClusterCacheHitRefCountIncrease = %d", s.m_dwClusterCacheHitRefCountIncrease);
    LogNotice(L"  m_dwClusterCacheRefCountNew = %d", s.m_dwClusterCacheRefCountNew);
    LogNotice(L"  m_dwClusterCacheRefAgeDecrease = %d", s.m_dwClusterCacheRefAgeDecrease);
    LogNotice(L"  m_dwClusterCacherefMinAge = %d", s.m_dwClusterCacherefMinAge);
    LogTrace(L"CFATHelper::DumpSettings()");
}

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

void CFATHelper::Progress(DWORD a, DWORD b, DWORD code, DWORD c, DWORD d)
{
    if (g_sink) g_sink->OnProgress(0, 0, a, b, code, c, d);
}

BOOL CFATHelper::InitCaches(FATVOLUME* volume)
{
    if (g_settings.m_bCacheFAT)
        InitFATCache(volume, volume->nActiveFAT < 0 ? 0 : (DWORD)volume->nActiveFAT, g_settings.m_bFATCacheIsDynamic,
                     g_settings.m_bFATCacheIsWriteBack, g_settings.m_bFATCacheIsReadOnDemand);
    else
        LogNotice(L"  FAT cache is not enabled, skipping...");
    if (g_settings.m_bCacheClusters) InitClustCache(volume);
    else LogNotice(L"  Cluster cache is not enabled, skipping...");
    return TRUE;
}

void CFATHelper::InvalidateCache(FATVOLUME* volume)
{
    if (!volume) {
        LogWarn(L"  Cannot release caches, volume is NULL...");
        return;
    }
    LogNotice(L"  Releasing caches...");
    if (volume->bFATCached && volume->bFATCacheWriteBack) FlushFATCache(volume);
    ReleaseFATCache(volume);
    ReleaseClustCache(volume);
    ForgetReadAhead(volume);
    LogNotice(L"  Re-initializing caches...");
    InitCaches(volume);
}
