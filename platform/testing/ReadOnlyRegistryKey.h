// A registry key made read-only for a test: its values cannot be set nor its subkeys made while the object
// lives; the key's own access rules come back when it goes.
#pragma once
#include <windows.h>

#include <vector>

namespace testing_support {

class ReadOnlyRegistryKey {
public:
    ReadOnlyRegistryKey(HKEY root, const wchar_t* path);
    ~ReadOnlyRegistryKey();
    ReadOnlyRegistryKey(const ReadOnlyRegistryKey&) = delete;
    ReadOnlyRegistryKey& operator=(const ReadOnlyRegistryKey&) = delete;

    // TRUE when the key refuses writes now.
    bool Locked() const { return m_locked; }

private:
    HKEY m_key = nullptr;
    std::vector<BYTE> m_saved;
    bool m_locked = false;
};

} // namespace testing_support
