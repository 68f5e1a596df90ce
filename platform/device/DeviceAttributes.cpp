// The device's attribute rules over what Wine reports: the files of the device image's ROM ("rom=" and
// "rommodule=" lines of device.cfg) carry the in-ROM and ROM-module attributes, and cleared archive bits.
// Wine reports every file with the archive bit and cannot clear it, so cleared archive bits are kept in a
// table of the device data folder ("archive.tbl": path and the write time at clearing); a file written
// since then has its archive bit back, as on the device.
#include "platform/device/DeviceAttributes.h"

#include "platform/device/DeviceConfig.h"
#include "platform/device/DevicePaths.h"

#include <cwchar>
#include <map>
#include <mutex>
#include <string>

namespace {

std::wstring Key(const std::wstring& path)
{
    std::wstring key = CeToDevicePath(path);
    if (key.empty() || key[0] != L'\\') key = L"\\" + key;
    CharUpperBuffW(&key[0], (DWORD)key.size());
    return key;
}

DWORD RomAttributes(const std::wstring& key)
{
    for (const device::RomFileConfig& rom : device::GetDeviceConfig().romFiles)
        if (Key(rom.path) == key) return (DWORD)rom.attributes;
    return 0;
}

std::wstring TablePath()
{
    std::wstring data = device::GetDeviceConfig().dataFolder;
    return data.empty() ? data : data + L"\\archive.tbl";
}

// The table lives beside device.cfg; several programs share it, one at a time.
class ArchiveTable {
public:
    ArchiveTable() : mutex_(CreateMutexW(nullptr, FALSE, L"DeviceArchiveTable")), path_(TablePath())
    {
        WaitForSingleObject(mutex_, 5000);
        Read();
    }
    ~ArchiveTable()
    {
        ReleaseMutex(mutex_);
        CloseHandle(mutex_);
    }
    std::map<std::wstring, ULONGLONG>& Entries() { return entries_; }
    void Write()
    {
        if (path_.empty()) return;
        std::string text;
        for (const auto& entry : entries_) {
            std::wstring line = entry.first + L"|" + std::to_wstring(entry.second) + L"\n";
            int n = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), (int)line.size(), nullptr, 0, nullptr, nullptr);
            std::string bytes(n, '\0');
            WideCharToMultiByte(CP_UTF8, 0, line.c_str(), (int)line.size(), &bytes[0], n, nullptr, nullptr);
            text += bytes;
        }
        HANDLE h = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return;
        DWORD written = 0;
        WriteFile(h, text.data(), (DWORD)text.size(), &written, nullptr);
        CloseHandle(h);
    }

private:
    void Read()
    {
        if (path_.empty()) return;
        HANDLE h = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return;
        std::string bytes;
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
        CloseHandle(h);
        int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), (int)bytes.size(), nullptr, 0);
        std::wstring text(n, L'\0');
        MultiByteToWideChar(CP_UTF8, 0, bytes.data(), (int)bytes.size(), &text[0], n);
        size_t pos = 0;
        while (pos < text.size()) {
            size_t eol = text.find(L'\n', pos);
            if (eol == std::wstring::npos) eol = text.size();
            std::wstring line = text.substr(pos, eol - pos);
            pos = eol + 1;
            size_t bar = line.rfind(L'|');
            if (bar == std::wstring::npos) continue;
            entries_[line.substr(0, bar)] = wcstoull(line.c_str() + bar + 1, nullptr, 10);
        }
    }

    HANDLE mutex_;
    std::wstring path_;
    std::map<std::wstring, ULONGLONG> entries_;
};

ULONGLONG WriteTime(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(CeHostPath(path).c_str(), GetFileExInfoStandard, &data)) return 0;
    return ((ULONGLONG)data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// Every program that writes the table counts a generation up in memory the device's programs share, so a
// reader knows without touching the disk whether its copy is still the table.
volatile LONG* SharedGeneration()
{
    static volatile LONG* generation = [] {
        static LONG local = 0;
        HANDLE mapping =
            CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(LONG), L"DeviceArchiveTableGeneration");
        void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(LONG)) : nullptr;
        return view ? static_cast<volatile LONG*>(view) : &local;
    }();
    return generation;
}

struct TableCopy {
    std::mutex lock;
    std::map<std::wstring, ULONGLONG> entries;
    LONG generation = 0;
    bool loaded = false;
    LONG reads = 0;
};

TableCopy& Copy()
{
    static TableCopy copy;
    return copy;
}

void TableWritten()
{
    InterlockedIncrement(SharedGeneration());
}

// Listings ask for every file: the table is read once and again only after a program wrote it.
bool ClearedAt(const std::wstring& key, ULONGLONG* writeTime)
{
    TableCopy& copy = Copy();
    std::lock_guard<std::mutex> hold(copy.lock);
    LONG generation = *SharedGeneration();
    if (!copy.loaded || generation != copy.generation) {
        ArchiveTable table;
        copy.entries = table.Entries();
        copy.generation = generation;
        copy.loaded = true;
        ++copy.reads;
    }
    auto it = copy.entries.find(key);
    if (it == copy.entries.end()) return false;
    *writeTime = it->second;
    return true;
}

} // namespace

bool CeIsLink(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool CeWalkEnters(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) && !CeIsLink(attributes);
}

DWORD CeDeviceAttributes(const std::wstring& path, DWORD hostAttributes)
{
    if (hostAttributes == INVALID_FILE_ATTRIBUTES) return hostAttributes;
    std::wstring key = Key(path);
    DWORD attributes = hostAttributes | RomAttributes(key);
    ULONGLONG cleared = 0;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) && (attributes & FILE_ATTRIBUTE_ARCHIVE) && ClearedAt(key, &cleared) &&
        cleared == WriteTime(path))
        attributes &= ~FILE_ATTRIBUTE_ARCHIVE;
    return attributes;
}

bool CeIsRomFile(const std::wstring& path)
{
    return RomAttributes(Key(path)) != 0;
}

void CeKeepArchiveBit(const std::wstring& path, bool archive)
{
    ArchiveTable table;
    if (archive)
        table.Entries().erase(Key(path));
    else
        table.Entries()[Key(path)] = WriteTime(path);
    table.Write();
    TableWritten();
}

void CeResetArchiveTable()
{
    ArchiveTable table;
    table.Entries().clear();
    table.Write();
    TableWritten();
}

LONG CeArchiveTableLookups()
{
    TableCopy& copy = Copy();
    std::lock_guard<std::mutex> hold(copy.lock);
    return copy.reads;
}
