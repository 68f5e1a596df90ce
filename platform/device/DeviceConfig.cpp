// Reads device.cfg: storage cards, screen, OS version, platform type and OEM text.
#include "platform/device/DeviceConfig.h"

#include <windows.h>

#include <list>
#include <mutex>

namespace device {
namespace {

// Turns the "key=value" lines of device.cfg into a DeviceConfig and keeps each reading for the
// life of the process. Load finds the data folder through DEVICE_HOME, reads the file as UTF-8 and
// hands the text to ParseDeviceConfig, which skips comments, lines without "=" and unknown keys.
// GetDeviceConfig loads on first use and afterwards returns the newest reading; ReloadDeviceConfig
// adds another. Both work on one list under one lock.
std::wstring Trim(const std::wstring& s)
{
    size_t b = s.find_first_not_of(L" \t\r\n");
    if (b == std::wstring::npos) return std::wstring();
    size_t e = s.find_last_not_of(L" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::wstring ReadUtf8File(const std::wstring& path)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::wstring();
    std::string bytes;
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) bytes.append(buf, got);
    CloseHandle(h);
    // A missing file and an empty one both end as empty text, hence no settings;
    // MultiByteToWideChar would also fail on a length of 0.
    if (bytes.empty()) return std::wstring();
    int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), (int)bytes.size(), nullptr, 0);
    std::wstring text(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), (int)bytes.size(), &text[0], n);
    return text;
}

bool IsAbsolute(const std::wstring& p)
{
    return (p.size() > 1 && p[1] == L':') || (!p.empty() && (p[0] == L'\\' || p[0] == L'/'));
}

DeviceConfig Load()
{
    wchar_t home[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"DEVICE_HOME", home, MAX_PATH);
    // A result of MAX_PATH or more is the size needed, not a length copied, so home holds no
    // usable path then.
    if (n == 0 || n >= MAX_PATH) return DeviceConfig();
    std::wstring data = UnixToWinePath(home);
    return ParseDeviceConfig(ReadUtf8File(data + L"\\device.cfg"), data);
}

} // namespace

std::wstring UnixToWinePath(const std::wstring& unixPath)
{
    if (unixPath.empty() || unixPath[0] != L'/') return unixPath;
    // "/home/a/" becomes "Z:\home\a", while "/" stays "Z:\": trimming stops at three characters
    // because "Z:" alone would mean the drive's current folder.
    std::wstring p = L"Z:" + unixPath;
    for (wchar_t& c : p)
        if (c == L'/') c = L'\\';
    while (p.size() > 3 && p.back() == L'\\') p.pop_back();
    return p;
}

DeviceConfig ParseDeviceConfig(const std::wstring& text, const std::wstring& dataFolder)
{
    DeviceConfig cfg;
    cfg.dataFolder = dataFolder;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find(L'\n', pos);
        if (eol == std::wstring::npos) eol = text.size();
        std::wstring line = Trim(text.substr(pos, eol - pos));
        pos = eol + 1;
        if (line.empty() || line[0] == L'#') continue;
        // The first "=" splits the line, so a value may itself contain "=".
        size_t eq = line.find(L'=');
        if (eq == std::wstring::npos) continue;
        std::wstring key = Trim(line.substr(0, eq));
        std::wstring value = Trim(line.substr(eq + 1));
        if (key == L"card") {
            size_t a = value.find(L'|');
            // With no first bar, b becomes npos too, so one test below rejects lines with fewer
            // than three fields.
            size_t b = a == std::wstring::npos ? a : value.find(L'|', a + 1);
            if (b == std::wstring::npos) continue;
            CardConfig card;
            card.folder = Trim(value.substr(0, a));
            card.rawDevice = Trim(value.substr(a + 1, b - a - 1));
            std::wstring image = UnixToWinePath(Trim(value.substr(b + 1)));
            // With data folder "Z:\dev", the image "a.img" becomes "Z:\dev\a.img", and
            // "/img/a.img" becomes "Z:\img\a.img" whatever the folder.
            card.imagePath = IsAbsolute(image) || dataFolder.empty() ? image : dataFolder + L"\\" + image;
            if (!card.folder.empty() && !card.rawDevice.empty()) cfg.cards.push_back(card);
        } else if (key == L"screen") {
            cfg.screen = value;
        } else if (key == L"os_version") {
            cfg.osVersion = value;
        } else if (key == L"platform_type") {
            cfg.platformType = value;
        } else if (key == L"oem_info") {
            cfg.oemInfo = value;
        } else if ((key == L"rom" || key == L"rommodule") && !value.empty()) {
            // In-ROM files are read-only; ROM modules are in-ROM executables.
            const unsigned long inRom = 0x40 | FILE_ATTRIBUTE_READONLY;
            // "rom" gives 0x41 and "rommodule" 0x2041.
            cfg.romFiles.push_back({value, key == L"rom" ? inRom : inRom | 0x2000});
        }
    }
    return cfg;
}

namespace {

std::mutex g_readingsLock;
std::list<DeviceConfig>& Readings()
{
    // A list never moves its elements when it grows, which a vector would do, breaking those
    // references.
    static std::list<DeviceConfig> readings;  // every reading is kept: callers may hold references
    return readings;
}

} // namespace

const DeviceConfig& GetDeviceConfig()
{
    std::lock_guard<std::mutex> hold(g_readingsLock);
    if (Readings().empty()) Readings().push_back(Load());
    return Readings().back();
}

const DeviceConfig& ReloadDeviceConfig()
{
    // Read before taking the lock, so other threads can still get the current reading while the
    // file is parsed.
    DeviceConfig fresh = Load();
    std::lock_guard<std::mutex> hold(g_readingsLock);
    Readings().push_back(std::move(fresh));
    return Readings().back();
}

} // namespace device
