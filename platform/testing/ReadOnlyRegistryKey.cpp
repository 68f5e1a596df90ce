// ReadOnlyRegistryKey: a denying entry for everyone in front of the key's access list, and the list put back.
#include "platform/testing/ReadOnlyRegistryKey.h"

#include <sddl.h>

namespace testing_support {

ReadOnlyRegistryKey::ReadOnlyRegistryKey(HKEY root, const wchar_t* path)
{
    if (RegOpenKeyExW(root, path, 0, READ_CONTROL | WRITE_DAC, &m_key) != ERROR_SUCCESS) {
        m_key = nullptr;
        return;
    }
    DWORD size = 0;
    RegGetKeySecurity(m_key, DACL_SECURITY_INFORMATION, nullptr, &size);
    m_saved.resize(size);
    if (size == 0 || RegGetKeySecurity(m_key, DACL_SECURITY_INFORMATION, m_saved.data(), &size) != ERROR_SUCCESS)
        return;
    // Everyone is refused setting values (0x2) and making subkeys (0x4); everything else stays allowed.
    PSECURITY_DESCRIPTOR refusing = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(D;;0x6;;;WD)(A;;KA;;;WD)", SDDL_REVISION_1,
                                                              &refusing, nullptr))
        return;
    m_locked = RegSetKeySecurity(m_key, DACL_SECURITY_INFORMATION, refusing) == ERROR_SUCCESS;
    LocalFree(refusing);
}

ReadOnlyRegistryKey::~ReadOnlyRegistryKey()
{
    if (!m_key) return;
    if (m_locked) RegSetKeySecurity(m_key, DACL_SECURITY_INFORMATION, m_saved.data());
    RegCloseKey(m_key);
}

} // namespace testing_support
