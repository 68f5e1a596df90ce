// The frame's ZIP services: the archive cache the panes browse through and the ZIP commands, handed the
// options dialog, the created-file notice and the folder picker of "Extract To" from the layers they
// cannot reach themselves.
#pragma once
#include "explorer/storage/ZipArchiveCache.h"
#include "explorer/storage/ZipGUI.h"

class CFrameZip {
public:
    CFrameZip();
    ~CFrameZip();
    CFrameZip(const CFrameZip&) = delete;
    CFrameZip& operator=(const CFrameZip&) = delete;

private:
    CZipArchiveCache m_cache;
    CZipGUI m_gui;
};
