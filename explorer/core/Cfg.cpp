// CCfg::LoadSettings and CCfg::SaveSettings: the global block, stored under the current profile.
#include "explorer/core/Cfg.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/CfgAccess.h"

namespace {

GlobalSettings g_globalSettings;
ProfileSettings g_profileSettings;

struct GlobalDword {
    const wchar_t* name;
    DWORD GlobalSettings::*field;
    DWORD loadDefault;
    DWORD most = 0xFFFFFFFF;  // a larger stored value is logged and read as the default
};

// The raw card reader's first cache sizes, in sectors and clusters: each is one allocation, tried at that
// size before it is halved. 65,536 sectors hold the FAT of a 32 GB card of 4 KB clusters; 1,024 clusters
// of 64 KB are 64 MB.
constexpr DWORD kMostFatCacheSectors = 65536;
constexpr DWORD kMostClusterCacheClusters = 1024;

// Loaded and saved alike, in block order.
const GlobalDword kGlobalDwords[] = {
    {L"Btn_Has_Icons", &GlobalSettings::m_bBtnHasIcons, 1},
    {L"Btn_Is_Flat", &GlobalSettings::m_bBtnIsFlat, 0},
    {L"Btn_Draw_Flat_Border", &GlobalSettings::m_bBtnDrawFlatBorder, 1},
    {L"Btn_Draw_Flat_Focus", &GlobalSettings::m_bBtnDrawFlatFocus, 0},
    {L"PrgCtrl_Is_Gradient", &GlobalSettings::m_bPrgCtrlIsGradient, 1},
    {L"PrgCtrl_Show_Status", &GlobalSettings::m_bPrgCtrlShowStatus, 1},
    {L"PrgCtrl_Show_Total_Time", &GlobalSettings::m_bPrgCtrlShowTotalTime, 0},
    {L"LFoE_MaxFolderCount", &GlobalSettings::m_dwLFoEMaxFolderCount, 10},
    {L"LFoE_SkipStorage", &GlobalSettings::m_bLFoESkipStorage, 0},
    {L"LFoE_SkiPRAM", &GlobalSettings::m_bLFoESkipRAM, 0},
    {L"LFoE_SkipMountPoints", &GlobalSettings::m_bLFoESkipMountPoints, 1},
    {L"LFoE_SkipROM", &GlobalSettings::m_bLFoESkipROM, 1},
    {L"LFoE_SkiPSystem", &GlobalSettings::m_bLFoESkipSystem, 1},
    {L"LFoE_SkipHidden", &GlobalSettings::m_bLFoESkipHidden, 1},
    {L"LFoE_SkipReadOnly", &GlobalSettings::m_bLFoESkipReadOnly, 1},
    {L"FAT_Cache_Enable", &GlobalSettings::m_bCacheFAT, 1},
    {L"FAT_Cache_Is_Dynamic", &GlobalSettings::m_bFATCacheIsDynamic, 0},
    {L"FAT_Cache_Is_Write_Back", &GlobalSettings::m_bFATCacheIsWriteBack, 1},
    {L"FAT_Cache_Is_Read_On_Demand", &GlobalSettings::m_bFATCacheIsReadOnDemand, 0},
    {L"FAT_Cache_Init_Size", &GlobalSettings::m_dwFATCacheInitialSize, 4096, kMostFatCacheSectors},
    {L"Cluster_Cache_Enable", &GlobalSettings::m_bCacheClusters, 1},
    {L"Cluster_Cache_Init_Size", &GlobalSettings::m_dwClusterCacheInitialSize, 128, kMostClusterCacheClusters},
    {L"Enable_Sounds", &GlobalSettings::m_bEnableSounds, 1},
};

// Written by SaveSettings besides the table; read by the log at start-up.
const GlobalDword kLogDwords[] = {
    {L"AppLog_TruncateLog", &GlobalSettings::m_bAppLogTruncate, 0},
    {L"AppLog_LogEmerg", &GlobalSettings::m_bLogEmerg, 0},
    {L"AppLog_LogAlert", &GlobalSettings::m_bLogAlert, 0},
    {L"AppLog_LogCrit", &GlobalSettings::m_bLogCrit, 0},
    {L"AppLog_LogErr", &GlobalSettings::m_bLogErr, 0},
    {L"AppLog_LogWarn", &GlobalSettings::m_bLogWarn, 0},
    {L"AppLog_LogNotice", &GlobalSettings::m_bLogNotice, 0},
    {L"AppLog_LogInfo", &GlobalSettings::m_bLogInfo, 0},
    {L"AppLog_LogDebug", &GlobalSettings::m_bLogDebug, 0},
};

} // namespace

GlobalSettings& GetGlobalSettings()
{
    return g_globalSettings;
}

ProfileSettings& GetProfileSettings()
{
    return g_profileSettings;
}

void CCfg::LoadSettings()
{
    CMethodTrace trace(L"CCfg::LoadSettings");
    GlobalSettings& g = g_globalSettings;
    CfgReadAppDword(g.m_bGetStorageIDIOCTLFailed, L"GetStorageIDIOCTLFailed", 0);
    if (g.m_bGetStorageIDIOCTLFailed) {
        g.m_bDisableGetStorageIDIOCTL = 1;
        CfgWriteAppDword(L"DisableGetStorageIDIOCTL", 1);
        LogWarn(L"  GetStorageIDIOCTLFailed is TRUE, forcing DisableGetStorageIDIOCTL to TRUE");
    } else {
        CfgReadAppDword(g.m_bDisableGetStorageIDIOCTL, L"DisableGetStorageIDIOCTL", 0);
    }
    CfgReadDword(g.m_bUseClearType, L"UseClearType", 0);
    for (const GlobalDword& v : kGlobalDwords) CfgReadDwordIn(g.*v.field, v.name, v.loadDefault, 0, v.most);
}

void CCfg::SaveSettings()
{
    CMethodTrace trace(L"CCfg::SaveSettings");
    const GlobalSettings& g = g_globalSettings;
    CfgWriteDword(L"UseClearType", g.m_bUseClearType);
    CfgWriteString(L"AppLog_Folder", g.m_strAppLogFolder);
    for (const GlobalDword& v : kLogDwords) CfgWriteDword(v.name, g.*v.field);
    for (const GlobalDword& v : kGlobalDwords) CfgWriteDword(v.name, g.*v.field);
}
