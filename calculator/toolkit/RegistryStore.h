// The calculator's reads and writes of values under HKEY_CURRENT_USER by key path and value name.
#pragma once

#include <cstdint>

// Every operation opens the key, does one read or write and closes it; 1 on success, 0 on any
// failure. Reads never create keys and leave the output untouched when the value is missing;
// writes create the key path and are flushed before the key is closed.
class RegistryStore {
public:
    virtual ~RegistryStore() = default;

    int ReadDword(const wchar_t* keyPath, const wchar_t* name, uint32_t* value);
    // *capacity: characters on entry, the byte size the system reported on return.
    int ReadString(const wchar_t* keyPath, const wchar_t* name, wchar_t* buffer, uint32_t* capacity);
    int ReadBinary(const wchar_t* keyPath, const wchar_t* name, void* buffer, uint32_t* size);
    int WriteDword(const wchar_t* keyPath, const wchar_t* name, uint32_t value);
    int WriteString(const wchar_t* keyPath, const wchar_t* name, const wchar_t* text);
    int WriteBinary(const wchar_t* keyPath, const wchar_t* name, const void* data, uint32_t size);
};
