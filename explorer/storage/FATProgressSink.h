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

// A base with default bodies: implementers override OnProgress only. The operation order (two spare slots,
// OnProgress, one spare slot, the destructor last) is part of the interface.
class CFATProgressSink {
public:
    virtual void SpareOperation1() {}
    virtual int SpareQuery() { return 0; }
    // Called with (0, 0, a, b, code, c, d); the result is not used.
    virtual int OnProgress(DWORD /*zero1*/, DWORD /*zero2*/, DWORD /*a*/, DWORD /*b*/, DWORD /*code*/, DWORD /*c*/,
                           DWORD /*d*/)
    {
        return 0;
    }
    virtual void SpareOperation2() {}
    virtual ~CFATProgressSink() = default;
};
