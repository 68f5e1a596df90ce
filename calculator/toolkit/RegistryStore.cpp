// The calculator's reads and writes of values under HKEY_CURRENT_USER by key path and value name.
#include "RegistryStore.h"

#include <windows.h>

#include <cwchar>
#include <new>

namespace {

// Reads and writes single registry values; the typed methods all end in the two helpers Read and
// Write. Read takes its key from the map of the batch t_batch points to, adding it at first use,
// or opens and closes one of its own when there is no batch. Write empties that map before it
// touches the registry. The pointer is per thread, so a batch concerns only the thread that made
// it and needs no lock.
thread_local RegistryReadBatch* t_batch = nullptr;

void CloseKeys(std::map<std::wstring, void*>& keys)
{
    for (auto& entry : keys)
        if (entry.second)
            RegCloseKey(static_cast<HKEY>(entry.second));
    keys.clear();
}

HKEY OpenForRead(const wchar_t* keyPath)
{
    HKEY key = nullptr;
    return RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) == ERROR_SUCCESS ? key : nullptr;
}

int Read(const wchar_t* keyPath, const wchar_t* name, void* buffer, DWORD* size, std::map<std::wstring, void*>* keys)
{
    if (!keyPath || !buffer || !size)
        return 0;
    HKEY key = nullptr;
    if (keys) {
        auto found = keys->find(keyPath);
        // A failed open is stored as null, so later reads of a missing key in this batch fail
        // without asking the system again.
        if (found == keys->end())
            found = keys->emplace(keyPath, OpenForRead(keyPath)).first;
        key = static_cast<HKEY>(found->second);
    } else {
        key = OpenForRead(keyPath);
    }
    if (!key)
        return 0;
    // *size goes in as the room in the buffer and comes back as the size of the value, also when
    // the value is too big and the read fails.
    LONG rc = RegQueryValueExW(key, name, nullptr, nullptr, static_cast<BYTE*>(buffer), size);
    // A key from the map belongs to the batch and stays open.
    if (!keys)
        RegCloseKey(key);
    return rc == ERROR_SUCCESS ? 1 : 0;
}

int Write(const wchar_t* keyPath, const wchar_t* name, DWORD type, const void* data, DWORD size,
          std::map<std::wstring, void*>* keys)
{
    if (!keyPath || !data)
        return 0;
    // The write may create a key the map holds as missing, so everything is dropped and later
    // reads open their keys afresh.
    if (keys)
        CloseKeys(*keys);
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, keyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return 0;
    LONG rc = RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegFlushKey(key);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? 1 : 0;
}

}  // namespace

RegistryReadBatch::RegistryReadBatch()
{
    // active_ stays false in a nested batch, so its destructor leaves the outer batch and its keys
    // alone.
    if (t_batch)
        return;
    t_batch = this;
    active_ = true;
}

RegistryReadBatch::~RegistryReadBatch()
{
    if (!active_)
        return;
    CloseKeys(keys_);
    t_batch = nullptr;
}

std::map<std::wstring, void*>* RegistryStore::BatchKeys()
{
    return t_batch ? &t_batch->keys_ : nullptr;
}

int RegistryStore::ReadDword(const wchar_t* keyPath, const wchar_t* name, uint32_t* value)
{
    if (!value)
        return 0;
    // The local copy keeps *value as it was on failure; a value of more than four bytes does not
    // fit and fails too.
    DWORD read = 0, size = sizeof read;
    if (!Read(keyPath, name, &read, &size, BatchKeys()))
        return 0;
    *value = read;
    return 1;
}

int RegistryStore::ReadString(const wchar_t* keyPath, const wchar_t* name, wchar_t* buffer, uint32_t* capacity)
{
    if (!buffer || !capacity)
        return 0;
    // The read goes through a copy so that a failed read leaves the caller's text as it was.
    DWORD bytes = *capacity * 2;
    *capacity = bytes;
    // One zeroed character more than the caller's room, so the copy has an end even when the value
    // fills it.
    wchar_t* copy = new (std::nothrow) wchar_t[bytes / 2 + 1]();
    if (!copy)
        return 0;
    DWORD size = bytes;
    int ok = Read(keyPath, name, copy, &size, BatchKeys());
    *capacity = size;
    if (ok) {
        size_t characters = size / 2;
        // The registry may hold a string without its terminator. With room for 4 characters, 3
        // unterminated ones get a terminator, while 4 make the read fail.
        if (characters == 0 || copy[characters - 1] != 0) {
            if (characters >= bytes / 2)
                ok = 0;  // no room for the terminator
            else
                copy[characters] = 0;
        }
        if (ok)
            std::wmemcpy(buffer, copy, std::wcslen(copy) + 1);
    }
    delete[] copy;
    return ok;
}

int RegistryStore::ReadBinary(const wchar_t* keyPath, const wchar_t* name, void* buffer, uint32_t* size)
{
    if (!size)
        return 0;
    DWORD bytes = *size;
    int ok = Read(keyPath, name, buffer, &bytes, BatchKeys());
    *size = bytes;
    return ok;
}

int RegistryStore::WriteDword(const wchar_t* keyPath, const wchar_t* name, uint32_t value)
{
    DWORD data = value;
    return Write(keyPath, name, REG_DWORD, &data, sizeof data, BatchKeys());
}

int RegistryStore::WriteString(const wchar_t* keyPath, const wchar_t* name, const wchar_t* text)
{
    if (!text)
        return 0;
    // The byte count includes the terminator: "abc" is stored as 8 bytes.
    return Write(keyPath, name, REG_SZ, text, DWORD((std::wcslen(text) + 1) * 2), BatchKeys());
}

int RegistryStore::WriteBinary(const wchar_t* keyPath, const wchar_t* name, const void* data, uint32_t size)
{
    return Write(keyPath, name, REG_BINARY, data, size, BatchKeys());
}
