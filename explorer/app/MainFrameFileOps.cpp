// The main frame's file operations and recycle bin.
#include "explorer/app/MainFrameFileOps.h"

#include "explorer/dialogs/CryptCommands.h"

CFrameFileOps::CFrameFileOps(CClipboardStore& clipboard) : m_clipboard(clipboard)
{
    m_clipboard.SetTarget(&m_fileOps);
    m_fileOps.SetCryptCommands(&CCryptCommands::Encrypt, &CCryptCommands::Decrypt);
}

CFrameFileOps::~CFrameFileOps()
{
    m_clipboard.SetTarget(nullptr);
}
