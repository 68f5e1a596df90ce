// The calculator's reads and writes of values under HKEY_CURRENT_USER by key path and value name.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// Every operation opens the key, does one read or write and closes it (reads inside a RegistryReadBatch keep
// the key open); 1 on success, 0 on any failure. Reads never create keys and leave the output untouched when
// the value is missing; writes create the key path and are flushed before the key is closed.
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

private:
    // The keys the thread's read batch holds, or null without one.
    static std::map<std::wstring, void*>* BatchKeys();
};

// While one lives on a thread, that thread's reads keep each key they opened open (and a missing key missing)
// until the batch ends or a write comes, which may create keys: a load of many values opens each key once.
// A batch made inside another changes nothing.
class RegistryReadBatch {
public:
    RegistryReadBatch();
    ~RegistryReadBatch();
    RegistryReadBatch(const RegistryReadBatch&) = delete;
    RegistryReadBatch& operator=(const RegistryReadBatch&) = delete;

private:
    friend class RegistryStore;
    std::map<std::wstring, void*> keys_;  // key path to the open key, null for a missing one
    bool active_ = false;
};
