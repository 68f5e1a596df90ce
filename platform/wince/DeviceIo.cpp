// Device handles: names are resolved to card images, requests go to the raw or the volume device.
#include "platform/wince/DeviceIo.h"

#include "platform/card/StorageCard.h"
#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DeviceFind.h"
#include "platform/device/DevicePaths.h"
#include "platform/wince/DiskIoctl.h"
#include "platform/wince/RawDevices.h"
#include "platform/wince/VolumeDevices.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Opening sorts a name into volume device, raw device or plain file. A device open yields a host
// handle on the card's image file, and a table keyed by that handle remembers what it stands for,
// so a later request can be sent to the right handler. Plain files are never entered there, so
// requests on them fail as invalid handles. One lock guards the table, the request counts and the
// pending test failures, and it is released before a request is carried out.
enum class Kind { Raw, Volume };

// For a volume, name is the card's folder without backslashes; for a raw device it is the name as
// opened. The image path is kept so that each request can lock the image.
struct OpenDevice {
    Kind kind;
    std::wstring name;
    std::wstring image;
};

// count is how many failures are left. An error of 0 on a request fault means the request runs and
// is then reported as failed; an open fault leaves code unused.
struct Fault {
    DWORD code;
    DWORD error;
    int count;
};

std::mutex g_lock;
std::map<HANDLE, OpenDevice> g_open;
std::vector<Fault> g_requestFaults;
std::map<DWORD, DWORD> g_requestCounts;
Fault g_openFault = {0, 0, 0};

const wchar_t kVolumeSuffix[] = L"\\VOL:";

// "\<folder>\VOL:" gives the folder.
bool VolumeFolderOf(const std::wstring& name, std::wstring* folder)
{
    // "\Storage Card\VOL:" has 18 characters and the suffix 5, so the 12 after the first backslash
    // are the folder. "\VOL:" alone is too short, and "\A\B\VOL:" is refused because its folder
    // part still holds a backslash.
    const size_t suffix = wcslen(kVolumeSuffix);
    if (name.size() <= suffix + 1 || name[0] != L'\\') return false;
    if (_wcsicmp(name.c_str() + name.size() - suffix, kVolumeSuffix) != 0) return false;
    *folder = name.substr(1, name.size() - suffix - 1);
    return folder->find(L'\\') == std::wstring::npos;
}

// A raw device name: letters and digits ending in a colon, with no path.
bool IsRawDeviceName(const std::wstring& name)
{
    return name.size() > 1 && name.back() == L':' && name.find_first_of(L"\\/") == std::wstring::npos;
}

// Call with g_lock held, as the count is shared. A spent fault stays where it is but no longer
// fires.
bool TakeFault(Fault& fault)
{
    if (fault.count <= 0) return false;
    --fault.count;
    return true;
}

HANDLE OpenImage(const std::wstring& image, DWORD access, DWORD missingError)
{
    if (image.empty()) {
        SetLastError(missingError);
        return INVALID_HANDLE_VALUE;
    }
    // A card's image shows the card's folder as it is now, or is not served at all.
    if (!CeSyncCardImage(image)) {
        SetLastError(ERROR_CARD_IMAGE_OUT_OF_DATE);
        return INVALID_HANDLE_VALUE;
    }
    // Reading is always asked for, writing only when the caller wants it. Sharing both lets
    // several handles to one device be open at once.
    HANDLE h = CreateFileW(image.c_str(), GENERIC_READ | (access & GENERIC_WRITE), FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    // Whatever the host's reason, the caller sees the error that fits the kind of name it opened.
    if (h == INVALID_HANDLE_VALUE) SetLastError(missingError);
    return h;
}

} // namespace

HANDLE CeCreateFile(const wchar_t* name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                    DWORD creation, DWORD flags, HANDLE templateFile)
{
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    {
        std::lock_guard<std::mutex> hold(g_lock);
        // Checked before the name is looked at, so a pending failure hits files and devices alike.
        if (TakeFault(g_openFault)) {
            SetLastError(g_openFault.error);
            return INVALID_HANDLE_VALUE;
        }
    }
    std::wstring text(name), folder;
    HANDLE h;
    OpenDevice device;
    if (VolumeFolderOf(text, &folder)) {
        device = {Kind::Volume, folder, CeGetVolumeImage(folder.c_str())};
        // A volume is opened for reading only, whatever access the caller asked for.
        h = OpenImage(device.image, GENERIC_READ, ERROR_FILE_NOT_FOUND);
    } else if (IsRawDeviceName(text)) {
        device = {Kind::Raw, text, CeGetRawDeviceImage(name)};
        h = OpenImage(device.image, access, ERROR_DEV_NOT_EXIST);
    } else {
        // The host lets root write read-only files; the device refuses anyone. A create of a new file fails on
        // any existing one by itself, without a lookup of the name first.
        DWORD attributes = CeOpenWrites(access, creation) && creation != CREATE_NEW ? CeGetFileAttributes(name)
                                                                                    : INVALID_FILE_ATTRIBUTES;
        // INVALID_FILE_ATTRIBUTES has every bit set, so it must be ruled out before single bits
        // are tested; otherwise a missing file would pass for a folder.
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
            (attributes & FILE_ATTRIBUTE_READONLY)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
        // A write through a link would reach what it points to.
        if (CeIsLink(attributes)) {
            SetLastError(ERROR_DEVICE_LINK);
            return INVALID_HANDLE_VALUE;
        }
        // A new name on a card takes directory entries there.
        const bool makesName = creation == CREATE_NEW || ((creation == CREATE_ALWAYS || creation == OPEN_ALWAYS) &&
                                                          attributes == INVALID_FILE_ATTRIBUTES);
        if (makesName && (!CeNamesFit(text) || !CeCardRoomForName(name, false))) return INVALID_HANDLE_VALUE;
        HANDLE file = CreateFileW(CeHostPath(text).c_str(), access, share, security, creation, flags, templateFile);
        // Paired with the note in CeCloseHandle, so files opened here should be closed there.
        if (file != INVALID_HANDLE_VALUE) CeNoteFileOpened(file, name, access);
        return file;
    }
    if (h != INVALID_HANDLE_VALUE) {
        std::lock_guard<std::mutex> hold(g_lock);
        g_open[h] = device;
    }
    return h;
}

BOOL CeDeviceIoControl(HANDLE device, DWORD code, void* in, DWORD inSize, void* out, DWORD outSize,
                       DWORD* returned, LPOVERLAPPED)
{
    OpenDevice open;
    bool silentFailure = false;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        auto it = g_open.find(device);
        if (it == g_open.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        open = it->second;
        // Counted before the faults are tried, so requests made to fail count too; those on
        // unknown handles do not.
        ++g_requestCounts[code];
        for (Fault& fault : g_requestFaults) {
            // The code is compared first, so a request uses up no failure meant for another code.
            // The earliest fault with failures left wins.
            if (fault.code != code || !TakeFault(fault)) continue;
            if (fault.error != 0) {
                if (returned) *returned = 0;
                SetLastError(fault.error);
                return FALSE;
            }
            silentFailure = true;
            break;
        }
    }
    // A card's image is read and written only while no update writes it.
    CeCardImageLock lock(open.image);
    // A volume request gets no input buffer, only the output side.
    BOOL ok = open.kind == Kind::Volume ? VolumeDeviceRequest(device, code, out, outSize, returned)
                                        : RawDeviceRequest(device, open.name, code, in, inSize, out, outSize, returned);
    if (ok && open.kind == Kind::Raw && code == DISK_IOCTL_WRITE) CeNoteCardImageWritten(open.image);
    if (!silentFailure) return ok;
    // The request has run by now, so its output and returned size stay as the handler left them;
    // only the result is turned into a failure.
    SetLastError(0);
    return FALSE;
}

BOOL CeCloseHandle(HANDLE handle)
{
    {
        std::lock_guard<std::mutex> hold(g_lock);
        // Forgotten before the handle is closed: the system may give the same value to another
        // open at once, and that new entry must not be erased.
        g_open.erase(handle);
    }
    CeNoteFileClosed(handle);
    return CloseHandle(handle);
}

BOOL CeFlushFileBuffers(HANDLE handle)
{
    return FlushFileBuffers(handle);
}

void CeFailNextRequest(DWORD code, DWORD lastError, int count)
{
    std::lock_guard<std::mutex> hold(g_lock);
    // Calls queue up: error 5 once, then error 21 twice for the same code, fail three requests in
    // that order.
    g_requestFaults.push_back({code, lastError, count});
}

void CeFailNextOpen(DWORD lastError, int count)
{
    std::lock_guard<std::mutex> hold(g_lock);
    // Replaces any pending open failure instead of queueing; a count of 0 cancels it.
    g_openFault = {0, lastError, count};
}

DWORD CeRequestCount(DWORD code)
{
    std::lock_guard<std::mutex> hold(g_lock);
    auto it = g_requestCounts.find(code);
    return it == g_requestCounts.end() ? 0 : it->second;
}

void CeClearDeviceFaults()
{
    // Open devices stay in their table, so their handles keep working.
    std::lock_guard<std::mutex> hold(g_lock);
    g_requestFaults.clear();
    g_requestCounts.clear();
    g_openFault = {0, 0, 0};
}
