// Registry helpers over the device registry calls; every key opened here is closed before returning, but for
// the keys a read batch keeps.
#include "explorer/core/RegistryHelpers.h"

#include "explorer/core/RegEnumSink.h"
#include "platform/wince/DeviceRegistry.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr DWORD kNameChars = 260;          // key names have at most 255 characters
constexpr DWORD kValueNameChars = 16384;   // value names at most 16,383

BOOL Succeeded(LONG result)
{
    if (result == ERROR_SUCCESS) return TRUE;
    ::SetLastError((DWORD)result);
    return FALSE;
}

// The keys opened for reading while a read batch runs on this thread, kept open until its last one ends, and
// the keys found missing, remembered until the helpers create a key.
struct ReadBatch {
    struct Kept {
        HKEY root;
        std::wstring path;
        HKEY key;  // null: the key does not exist
    };
    int depth = 0;
    std::vector<Kept> keys;
};
thread_local ReadBatch* g_readBatch = nullptr;

// A key deletion may remove a kept key, and one made anew under its name would not be seen through it: the
// batch opens keys afresh after it. Values written or deleted are seen through a kept key.
void ForgetReadKeys()
{
    if (!g_readBatch) return;
    for (const ReadBatch::Kept& kept : g_readBatch->keys)
        if (kept.key) RegCloseKey(kept.key);
    g_readBatch->keys.clear();
}

// A key made (with any of its parents) may be one found missing before.
void ForgetMissingKeys()
{
    if (!g_readBatch) return;
    auto& keys = g_readBatch->keys;
    keys.erase(std::remove_if(keys.begin(), keys.end(), [](const ReadBatch::Kept& kept) { return !kept.key; }),
               keys.end());
}

// An open key, closed when the object goes (a key kept by a read batch stays open).
class RegKey {
public:
    ~RegKey()
    {
        if (m_key && !m_kept) RegCloseKey(m_key);
    }
    // Both leave the registry's error code as the thread's last error when they fail.
    BOOL Open(HKEY root, const wchar_t* path, REGSAM access)
    {
        return Succeeded(CeRegOpenKeyEx(root, path, 0, access, &m_key));
    }
    // For reading values: the key a read batch keeps, opened and kept when it has none yet.
    BOOL OpenToRead(HKEY root, const wchar_t* path)
    {
        if (!g_readBatch) return Open(root, path, KEY_READ);
        const std::wstring name = path ? path : L"";
        for (const ReadBatch::Kept& kept : g_readBatch->keys)
            if (kept.root == root && kept.path == name) {
                if (!kept.key) {
                    ::SetLastError(ERROR_FILE_NOT_FOUND);
                    return FALSE;
                }
                m_key = kept.key;
                m_kept = true;
                return TRUE;
            }
        if (!Open(root, path, KEY_READ)) {
            if (::GetLastError() == ERROR_FILE_NOT_FOUND) g_readBatch->keys.push_back({root, name, nullptr});
            return FALSE;
        }
        g_readBatch->keys.push_back({root, name, m_key});
        m_kept = true;
        return TRUE;
    }
    BOOL Create(HKEY root, const wchar_t* path, DWORD* disposition = nullptr)
    {
        ForgetMissingKeys();
        DWORD ignored = 0;
        return Succeeded(CeRegCreateKeyEx(root, path, KEY_ALL_ACCESS, &m_key, disposition ? disposition : &ignored));
    }
    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
    bool m_kept = false;
};

std::atomic<int> g_flushBatches{0};
std::atomic<HKEY> g_flushPending{nullptr};  // the root of a write made during a batch
std::atomic<int> g_flushes{0};

// Writes the registry to storage now, or when the last open batch ends.
void Flush(HKEY key, HKEY root)
{
    if (g_flushBatches.load() > 0) {
        g_flushPending = root;
        return;
    }
    RegFlushKey(key);
    ++g_flushes;
}

// TRUE when the key holds the value with this type and data already.
bool Holds(HKEY key, const wchar_t* name, DWORD type, const void* data, DWORD size)
{
    DWORD storedType = 0, storedSize = 0;
    if (RegQueryValueExW(key, name, nullptr, &storedType, nullptr, &storedSize) != ERROR_SUCCESS) return false;
    if (storedType != type || storedSize != size) return false;
    std::vector<BYTE> stored(size + 1);
    return RegQueryValueExW(key, name, nullptr, nullptr, stored.data(), &storedSize) == ERROR_SUCCESS &&
           storedSize == size && (size == 0 || memcmp(stored.data(), data, size) == 0);
}

// A value that is stored already is left alone: no write, no flush. Without create, a missing key fails.
BOOL WriteValue(const wchar_t* path, const wchar_t* name, HKEY root, DWORD type, const void* data, DWORD size,
                bool flush, bool create = true)
{
    RegKey key;
    if (create ? !key.Create(root, path) : !key.Open(root, path, KEY_ALL_ACCESS)) return FALSE;
    if (Holds(key.get(), name, type, data, size)) return TRUE;
    if (!Succeeded(RegSetValueExW(key.get(), name, 0, type, static_cast<const BYTE*>(data), size))) return FALSE;
    if (flush) Flush(key.get(), root);
    return TRUE;
}

} // namespace

CRegFlushBatch::CRegFlushBatch()
{
    ++g_flushBatches;
}

CRegFlushBatch::~CRegFlushBatch()
{
    if (--g_flushBatches > 0) return;
    if (HKEY root = g_flushPending.exchange(nullptr)) Flush(root, root);
}

int RegFlushCount()
{
    return g_flushes.load();
}

CRegReadBatch::CRegReadBatch()
{
    if (!g_readBatch) g_readBatch = new ReadBatch;
    ++g_readBatch->depth;
}

CRegReadBatch::~CRegReadBatch()
{
    if (--g_readBatch->depth > 0) return;
    ForgetReadKeys();
    delete g_readBatch;
    g_readBatch = nullptr;
}

int RegReadBatchKeyCount()
{
    if (!g_readBatch) return 0;
    return static_cast<int>(std::count_if(g_readBatch->keys.begin(), g_readBatch->keys.end(),
                                          [](const ReadBatch::Kept& kept) { return kept.key != nullptr; }));
}

BYTE RegTypeToCode(DWORD registryType)
{
    switch (registryType) {
    case REG_DWORD: return eRegTypeDword;
    case REG_DWORD_BIG_ENDIAN: return eRegTypeDwordBigEndian;
    case REG_BINARY: return eRegTypeBinary;
    case REG_RESOURCE_LIST: return eRegTypeResourceList;
    case REG_SZ: return eRegTypeString;
    case REG_EXPAND_SZ: return eRegTypeExpandString;
    case REG_MULTI_SZ: return eRegTypeMultiString;
    default: return eRegTypeOther;
    }
}

BOOL ReadRegDword(DWORD& value, const wchar_t* path, const wchar_t* name, HKEY root)
{
    value = 0;
    RegKey key;
    if (!key.OpenToRead(root, path)) return FALSE;
    DWORD type = 0, data = 0, size = sizeof data;
    if (RegQueryValueExW(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof data)
        return FALSE;
    value = data;
    return TRUE;
}

BOOL WriteRegDword(DWORD value, const wchar_t* path, const wchar_t* name, HKEY root)
{
    return WriteValue(path, name, root, REG_DWORD, &value, sizeof value, true);
}

BOOL ReadRegString(CString& value, const wchar_t* path, const wchar_t* name, HKEY root)
{
    value.Empty();
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!ReadRegValue(path, name, root, type, data) || type != REG_SZ) return FALSE;
    DWORD chars = (DWORD)(data.size() / sizeof(wchar_t));
    const wchar_t* text = reinterpret_cast<const wchar_t*>(data.data());
    if (chars > 0 && text[chars - 1] == L'\0') --chars;
    value = CString(text, (int)chars);
    value.ReleaseBuffer(-1);
    return TRUE;
}

BOOL WriteRegString(const wchar_t* value, const wchar_t* path, const wchar_t* name, HKEY root)
{
    const wchar_t* text = value ? value : L"";
    return WriteValue(path, name, root, REG_SZ, text, (DWORD)((wcslen(text) + 1) * sizeof(wchar_t)), true);
}

BOOL ReadRegMultiString(CStringArray& values, const wchar_t* path, const wchar_t* name, HKEY root)
{
    values.RemoveAll();
    RegKey key;
    if (!key.OpenToRead(root, path)) return FALSE;
    DWORD largest = 0;
    if (RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &largest,
                         nullptr, nullptr) != ERROR_SUCCESS)
        return FALSE;
    if (largest == 0) return TRUE;
    std::vector<wchar_t> block((largest + 1) / 2 + 1, L'\0');
    DWORD size = (DWORD)(block.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key.get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(block.data()), &size) !=
        ERROR_SUCCESS)
        return FALSE;
    // The last character is always a terminator, so data lacking its final one still ends here.
    block.back() = L'\0';
    for (size_t pos = 0; pos < block.size() && block[pos] != L'\0';) {
        CString item(&block[pos]);
        values.Add(item);
        pos += item.GetLength() + 1;
    }
    return TRUE;
}

std::vector<wchar_t> RegMultiStringData(const CStringArray& values)
{
    std::vector<wchar_t> block;
    for (const CString& item : values) {
        block.insert(block.end(), item.GetString(), item.GetString() + item.GetLength());
        block.push_back(L'\0');
    }
    // The list ends with an empty string; with no strings at all that one terminator is the whole data.
    block.push_back(L'\0');
    return block;
}

BOOL WriteRegMultiString(const CStringArray& values, const wchar_t* path, const wchar_t* name, HKEY root)
{
    const std::vector<wchar_t> block = RegMultiStringData(values);
    return WriteValue(path, name, root, REG_MULTI_SZ, block.data(), (DWORD)(block.size() * sizeof(wchar_t)), false);
}

int CreateRegKey(const wchar_t* path, HKEY root)
{
    RegKey key;
    DWORD disposition = 0;
    if (!key.Create(root, path, &disposition)) return 2;
    return disposition == REG_OPENED_EXISTING_KEY ? 1 : 0;
}

int CreateRegSubKey(const wchar_t* parentPath, const wchar_t* name, HKEY root)
{
    RegKey parent;
    if (!parent.Open(root, parentPath, KEY_CREATE_SUB_KEY)) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_KEY_DELETED ? 3 : 2;
    }
    return CreateRegKey(name, parent.get());
}

BOOL DeleteRegKey(const wchar_t* parentPath, const wchar_t* subkey, HKEY root)
{
    if (!subkey || !*subkey) return FALSE;
    CString full = parentPath ? parentPath : L"";
    if (!full.IsEmpty() && full[full.GetLength() - 1] != L'\\') full += L"\\";
    full += subkey;
    ForgetReadKeys();
    if (!Succeeded(CeRegDeleteKey(root, full))) return FALSE;
    RegKey parent;
    if (parent.Open(root, parentPath, KEY_ALL_ACCESS)) Flush(parent.get(), root);
    return TRUE;
}

BOOL DeleteRegValue(const wchar_t* path, const wchar_t* name, HKEY root)
{
    RegKey key;
    if (!key.Open(root, path, KEY_ALL_ACCESS)) return FALSE;
    if (!Succeeded(RegDeleteValueW(key.get(), name))) return FALSE;
    Flush(key.get(), root);
    return TRUE;
}

BOOL DeleteRegDefaultValue(const wchar_t* path, HKEY root)
{
    return DeleteRegValue(path, nullptr, root);
}

int CountRegSubKeys(const wchar_t* path, HKEY root)
{
    RegKey key;
    if (!key.OpenToRead(root, path)) return -1;
    DWORD subkeys = 0;
    if (RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS)
        return -1;
    return (int)subkeys;
}

BOOL EnumRegSubKeys(HKEY key, CRegEnumSink* sink)
{
    if (!sink) return FALSE;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr) != ERROR_SUCCESS)
        return FALSE;
    for (DWORD index = 0;; ++index) {
        wchar_t name[kNameChars];
        DWORD length = kNameChars;
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        REGENUMITEM item;
        item.hKey = key;
        item.pszName = name;
        item.bKind = eItemRegKeyKind;
        sink->EnumRegKey(&item);
    }
    return TRUE;
}

BOOL EnumRegValues(HKEY key, CRegEnumSink* sink)
{
    if (!sink) return FALSE;
    DWORD count = 0, largest = 0;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, &largest, nullptr,
                         nullptr) != ERROR_SUCCESS)
        return FALSE;
    std::vector<BYTE> data(largest + sizeof(wchar_t));
    std::vector<wchar_t> name(kValueNameChars);
    for (DWORD index = 0; index < count; ++index) {
        DWORD nameLength = kValueNameChars, type = 0, size = (DWORD)data.size();
        if (RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
            continue;
        REGENUMITEM item;
        item.hKey = key;
        item.pszName = nameLength == 0 ? L"<NO NAME>" : name.data();
        item.bUnnamed = nameLength == 0;
        item.bKind = RegTypeToCode(type);
        item.pData = data.data();
        item.dwSize = size;
        sink->EnumRegValue(&item, type);
    }
    return TRUE;
}

BOOL EnumRegSubKeysAt(const wchar_t* path, HKEY root, CRegEnumSink* sink)
{
    RegKey key;
    return key.Open(root, path, KEY_READ) && EnumRegSubKeys(key.get(), sink);
}

BOOL EnumRegValuesAt(const wchar_t* path, HKEY root, CRegEnumSink* sink)
{
    RegKey key;
    return key.Open(root, path, KEY_READ) && EnumRegValues(key.get(), sink);
}

BOOL ReadRegValue(const wchar_t* path, const wchar_t* name, HKEY root, DWORD& type, std::vector<BYTE>& data)
{
    data.clear();
    RegKey key;
    if (!key.OpenToRead(root, path)) return FALSE;
    // The value may grow between the size query and the read: ask again until it fits.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD size = 0;
        if (!Succeeded(RegQueryValueExW(key.get(), name, nullptr, &type, nullptr, &size))) return FALSE;
        data.resize(size);
        LONG result = RegQueryValueExW(key.get(), name, nullptr, &type, data.empty() ? nullptr : data.data(), &size);
        if (result == ERROR_MORE_DATA) continue;
        if (!Succeeded(result)) return FALSE;
        data.resize(size);
        return TRUE;
    }
    ::SetLastError(ERROR_MORE_DATA);
    return FALSE;
}

BOOL WriteRegValue(const wchar_t* path, const wchar_t* name, HKEY root, DWORD type, const void* data, DWORD size)
{
    return WriteValue(path, name, root, type, data, size, true);
}

BOOL WriteRegValueInKey(const wchar_t* path, const wchar_t* name, HKEY root, DWORD type, const void* data,
                        DWORD size)
{
    return WriteValue(path, name, root, type, data, size, true, false);
}

BOOL RegValueExists(const wchar_t* path, const wchar_t* name, HKEY root)
{
    RegKey key;
    return key.OpenToRead(root, path) &&
           RegQueryValueExW(key.get(), name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}
