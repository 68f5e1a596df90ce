// The main frame's file operations: the recycle bin and the file-operations object (each published for the
// panes while it lives), made the program clipboard's target, with the encryption commands of the dialogs
// handed to them for the panes' Encrypt and Decrypt.
#pragma once
#include "explorer/core/ClipboardStore.h"
#include "explorer/panels/FSGUI.h"
#include "explorer/panels/RecycleBin.h"

class CFrameFileOps {
public:
    explicit CFrameFileOps(CClipboardStore& clipboard);
    ~CFrameFileOps();
    CFrameFileOps(const CFrameFileOps&) = delete;
    CFrameFileOps& operator=(const CFrameFileOps&) = delete;

private:
    CClipboardStore& m_clipboard;
    CRecycleBin m_recycleBin;
    CFSGUI m_fileOps;
};
