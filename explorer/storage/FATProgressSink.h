// CFATProgressSink: receives the FAT reader's progress events (codes in FATProgressCode).
#pragma once
#include <windows.h>

enum FATProgressCode : DWORD {
    eFatCacheFillStart = 1,
    eFatCacheFillRun = 2,
    eFatCacheFillEnd = 3,
    eFatFlush = 4,
    eChainWalkStart = 45,
    eChainCluster = 46,
    eChainWalkEnd = 47,
};

class CFATProgressSink {
public:
    virtual ~CFATProgressSink() = default;
    // Called with (0, 0, a, b, code, c, d); the result is not used.
    virtual int OnProgress(DWORD, DWORD, DWORD a, DWORD b, DWORD code, DWORD c, DWORD d) = 0;
};
