// Worksheet values in the registry through the calculator's registry store.
#include "WorksheetStore.h"

#include "RegistryStore.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace worksheet_store {

namespace {

// Saves and loads worksheet inputs by name under one registry key, each call through its own
// RegistryStore. Numbers are kept as raw bytes and accepted only when the stored size matches the
// type asked for. A failed read returns 0 and leaves the caller's variable unchanged, so a default
// set beforehand stands.
const wchar_t kKey[] = L"SOFTWARE\\Zantrel\\Abacor\\Worksheets";

template <class T>
int ReadExact(const wchar_t* name, T* value)
{
    RegistryStore store;
    unsigned char buffer[16] = {};
    uint32_t size = sizeof(buffer);
    if (!store.ReadBinary(kKey, name, buffer, &size) || size != sizeof(T)) return 0;
    std::memcpy(value, buffer, sizeof(T));
    return 1;
}

} // namespace

int ReadDouble(const wchar_t* name, double* value) { return ReadExact(name, value); }

int ReadInteger(const wchar_t* name, int* value)
{
    int32_t read = 0;
    if (!ReadExact(name, &read)) return 0;
    *value = read;
    return 1;
}

int ReadText(const wchar_t* name, std::wstring* text, unsigned capacity)
{
    RegistryStore store;
    // One element more than the store is told about, which leaves room for the terminator after a
    // text of full capacity.
    std::vector<wchar_t> buffer(capacity + 1, L'\0');
    uint32_t size = capacity;
    if (!store.ReadString(kKey, name, buffer.data(), &size)) return 0;
    buffer[capacity] = L'\0';
    *text = buffer.data();
    return 1;
}

int WriteDouble(const wchar_t* name, double value)
{
    return RegistryStore().WriteBinary(kKey, name, &value, sizeof(value));
}

int WriteInteger(const wchar_t* name, int value)
{
    // Fixed at 32 bits so that the stored size matches the check in ReadInteger.
    const int32_t stored = value;
    return RegistryStore().WriteBinary(kKey, name, &stored, sizeof(stored));
}

int WriteText(const wchar_t* name, const std::wstring& text)
{
    return RegistryStore().WriteString(kKey, name, text.c_str());
}

} // namespace worksheet_store
