// The explorer's two settings blocks, read directly by every subsystem, and the settings change bits.
#pragma once
#include "explorer/core/NavRecord.h"

// Bits the settings pages set for the Settings command.
enum SettingsChangeFlag : DWORD {
    // Each change has a bit of its own, so several can be combined in one DWORD; a new flag needs
    // a bit not yet taken.
    eChangeLogFolder = 0x1,
    eChangeShredder = 0x2,
    eChangeFont = 0x4,
    eChangeClearType = 0x8,
    eChangeDisplayFilters = 0x10,
    eChangeListOptions = 0x20,
    eChangeTreeOptions = 0x40,
    // Switching on and switching off have separate bits, so neither bit set can mean that nothing
    // changed.
    eChangeRawFatOn = 0x100,
    eChangeRawFatOff = 0x200,
    eChangeButtons = 0x800,
    eChangeSounds = 0x1000,
    eChangeRecycleBin = 0x4000,
    eChangeDoubleBuffering = 0x8000,
};

// Sizes m_strSoundNames, whose valid indexes are therefore 0 to 6.
constexpr int kSoundNameCount = 7;

// What the settings pages offer, and so what a stored value is read within: shred passes and the panes' base
// font size in points.
constexpr DWORD kMaxShredPasses = 16;
// Both ends are included, and the default m_dwFontBase of 7 lies between them. A changed default
// must stay in this range, as m_dwShredPasses must stay within kMaxShredPasses.
constexpr DWORD kFirstFontBase = 4, kLastFontBase = 11;

// The initial values are the defaults that hold until something else is assigned. Switches are
// DWORDs rather than bools, which lets the registry and configuration readers, whose output is a
// DWORD reference, fill them directly.
struct GlobalSettings {
    DWORD m_dwSettingsChangeFlags = 0;
    DWORD m_bBtnHasIcons = 1;
    DWORD m_bBtnIsFlat = 0;
    DWORD m_bBtnDrawFlatBorder = 1;
    DWORD m_bBtnDrawFlatFocus = 0;
    DWORD m_bPrgCtrlIsGradient = 1;
    DWORD m_bPrgCtrlShowStatus = 1;
    DWORD m_bPrgCtrlShowTotalTime = 0;
    DWORD m_dwLFoEMaxFolderCount = 10;
    // The skip switches do not share one default: storage and RAM start as not skipped, the five
    // after them as skipped.
    DWORD m_bLFoESkipStorage = 0;
    DWORD m_bLFoESkipRAM = 0;
    DWORD m_bLFoESkipMountPoints = 1;
    DWORD m_bLFoESkipROM = 1;
    DWORD m_bLFoESkipSystem = 1;
    DWORD m_bLFoESkipHidden = 1;
    DWORD m_bLFoESkipReadOnly = 1;
    DWORD m_bCacheFAT = 1;
    DWORD m_bFATCacheIsDynamic = 0;
    DWORD m_bFATCacheIsWriteBack = 1;
    DWORD m_bFATCacheIsReadOnDemand = 0;
    DWORD m_dwFATCacheInitialSize = 4096;
    DWORD m_bCacheClusters = 1;
    DWORD m_dwClusterCacheInitialSize = 128;
    DWORD m_bGetStorageIDIOCTLFailed = 0;
    DWORD m_bDisableGetStorageIDIOCTL = 0;
    DWORD m_bUseClearType = 0;
    // Log: open flag and path live with the log; these are the stored values.
    CString m_strAppLogFolder;
    DWORD m_bAppLogTruncate = 0;
    // Each level has its own switch instead of one threshold, so any mix can be held; all eight
    // start off.
    DWORD m_bLogEmerg = 0;
    DWORD m_bLogAlert = 0;
    DWORD m_bLogCrit = 0;
    DWORD m_bLogErr = 0;
    DWORD m_bLogWarn = 0;
    DWORD m_bLogNotice = 0;
    DWORD m_bLogInfo = 0;
    DWORD m_bLogDebug = 0;
    DWORD m_bEnableSounds = 1;
    CString m_strSoundNames[kSoundNameCount];
};

// Same layout rules as GlobalSettings: defaults in place, switches as DWORDs. Members ending in A
// and B are independent pairs, so code that changes one must set the other itself when both should
// follow.
struct ProfileSettings {
    DWORD m_bShredFileNames = 0;
    DWORD m_bShredZeroFillOnly = 1;
    DWORD m_dwShredPasses = 1;
    DWORD m_bEncryptDeleteSource = 1;
    DWORD m_bDecryptDeleteSource = 1;
    DWORD m_bDateFormatLong = 1;
    DWORD m_bShowToolbar = 1;
    DWORD m_bShowHeaderBar = 1;
    DWORD m_bShowAddressBar = 1;
    DWORD m_dwLayout = 0;
    DWORD m_bLinkTreeToList = 1;
    DWORD m_bLinkListToTree = 1;
    DWORD m_dwSplitterPercentX = 50;
    DWORD m_dwSplitterPercentY = 50;
    DWORD m_dwActivePane = 1;
    DWORD m_dwFontSize = 2;
    DWORD m_dwFontBase = 7;
    DWORD m_bFontItalic = 0;
    DWORD m_bFontBold = 1;
    DWORD m_bRememberLastFolder = 1;
    DWORD m_bDoubleClickActivation = 0;
    DWORD m_bDragAndDrop = 1;
    DWORD m_bPasteInTappedFolder = 1;
    DWORD m_bShowFolderTotalSizes = 1;
    DWORD m_bPersonalizeFolderIcons = 1;
    DWORD m_bUseFATFS = 0;
    DWORD m_dwRegDigitBase = 2;
    // Numbers the names the registry editors propose for new values; not stored.
    DWORD m_dwRegNewValueCounter = 1;
    DWORD m_bListDPadSupport = 1;
    DWORD m_bListShowFolders = 1;
    DWORD m_bListShowSystem = 1;
    DWORD m_bListShowHidden = 1;
    DWORD m_bListShowInRom = 1;
    DWORD m_bListShowRO = 1;
    DWORD m_bListIgnoreCase = 1;
    DWORD m_bListShowExt = 1;
    DWORD m_bListShowParent = 1;
    DWORD m_bListShowKeys = 1;
    DWORD m_bListRegShowParent = 1;
    DWORD m_bListShowHeaderA = 1;
    DWORD m_bListShowHeaderB = 1;
    DWORD m_bListMultiSelectA = 1;
    DWORD m_bListMultiSelectB = 1;
    DWORD m_dwListViewModeA = 1;
    DWORD m_dwListViewModeB = 1;
    DWORD m_bListBigIconsA = 1;
    DWORD m_bListBigIconsB = 1;
    // Four orders of five columns, each starting with column i at place i. All rows are written
    // out because a row left out of the initializer would be filled with zeros, naming column 0
    // five times.
    int m_nColumnOrder[4][5] = {{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}};
    DWORD m_bListAutoSizeColumn = 0;
    DWORD m_bListFullRowSelect = 1;
    // A separate value from m_bListMultiSelectA and m_bListMultiSelectB, which start at 1 while
    // this starts at 0; testing one says nothing about the others.
    DWORD m_bListMultiSelectOption = 0;
    DWORD m_bListShowStripes = 1;
    DWORD m_bListHeaderDrag = 1;
    DWORD m_bListDoubleBuffer = 0;
    DWORD m_bTreeShowFiles = 0;
    DWORD m_bTreeShowSystem = 1;
    DWORD m_bTreeShowHidden = 1;
    DWORD m_bTreeShowInRom = 1;
    DWORD m_bTreeShowRO = 1;
    DWORD m_bTreeIgnoreCase = 1;
    DWORD m_bTreeShowExt = 1;
    DWORD m_bTreeShowZipFolder = 1;
    DWORD m_bTreeBigIconsA = 1;
    DWORD m_bTreeBigIconsB = 1;
    // Held by value, so NavRecord.h must be included for the full type; their starting contents
    // come from NAVRECORD itself.
    NAVRECORD m_navTreeA;
    NAVRECORD m_navTreeB;
    DWORD m_bTreeHasLines = 1;
    DWORD m_bTreeHasButtons = 1;
    DWORD m_bTreeShowLinesAtRoot = 1;
    DWORD m_bTreeSingleExpand = 0;
    DWORD m_bUseRecycleBin = 1;
    CString m_strRecycleBinPath;
    DWORD m_bRecycleBinCompress = 1;
};

// The two program-wide blocks.
GlobalSettings& GetGlobalSettings();
// Both functions return references to the shared blocks. Bind the result to a reference: a copy
// would miss later changes, and writes to it would reach nobody else.
ProfileSettings& GetProfileSettings();
