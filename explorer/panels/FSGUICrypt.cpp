// Encrypt and Decrypt of the panes: handed to the commands the program installs.
#include "explorer/panels/FSGUI.h"

void CFSGUI::SetCryptCommands(CryptCommand encrypt, CryptCommand decrypt)
{
    m_encrypt = encrypt;
    m_decrypt = decrypt;
}

BOOL CFSGUI::Encrypt(const wchar_t* path)
{
    return m_encrypt && path && *path && m_encrypt(path);
}

BOOL CFSGUI::Decrypt(const wchar_t* path)
{
    return m_decrypt && path && *path && m_decrypt(path);
}
