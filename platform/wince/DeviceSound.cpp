// The wave data is found and measured here; Wine then gets the same request.
#include "platform/wince/DeviceSound.h"

#include "platform/device/DevicePaths.h"

#include <algorithm>
#include <mutex>

namespace {

std::mutex g_lock;
std::vector<CePlayedSound> g_played;
DWORD g_playingUntil = 0;  // tick count at which the current sound ends

DWORD Little32(const BYTE* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | ((DWORD)p[3] << 24);
}

// The parts of RIFF/WAVE data the players need.
struct WaveParts {
    const BYTE* format = nullptr;  // the "fmt " chunk
    DWORD formatBytes = 0;
    const BYTE* pcm = nullptr;
    DWORD pcmBytes = 0;
    DWORD durationMs = 0;
};

// False when the data is no wave with a format ahead of its samples.
bool ParseWave(const BYTE* data, size_t size, WaveParts* parts)
{
    if (size < 12 || memcmp(data, "RIFF", 4) != 0 || memcmp(data + 8, "WAVE", 4) != 0) return false;
    DWORD bytesPerSecond = 0;
    for (size_t pos = 12; pos + 8 <= size;) {
        DWORD chunk = Little32(data + pos + 4);
        if (memcmp(data + pos, "fmt ", 4) == 0 && chunk >= 16 && pos + 8 + 16 <= size) {
            bytesPerSecond = Little32(data + pos + 8 + 8);
            parts->format = data + pos + 8;
            parts->formatBytes = (DWORD)std::min<size_t>(chunk, size - pos - 8);
        }
        if (memcmp(data + pos, "data", 4) == 0) {
            if (bytesPerSecond == 0) return false;
            parts->pcm = data + pos + 8;
            parts->pcmBytes = (DWORD)std::min<size_t>(chunk, size - pos - 8);
            parts->durationMs = (DWORD)((ULONGLONG)parts->pcmBytes * 1000 / bytesPerSecond);
            return true;
        }
        pos += 8 + chunk + (chunk & 1);
    }
    return false;
}

// Duration of RIFF/WAVE data in milliseconds; false when it is no wave.
bool WaveDuration(const BYTE* data, size_t size, DWORD* ms)
{
    WaveParts parts;
    if (!ParseWave(data, size, &parts)) return false;
    *ms = parts.durationMs;
    return true;
}

// A wave resource's data and size; null when it is missing.
const BYTE* WaveResource(HMODULE module, LPCWSTR name, DWORD* size)
{
    HRSRC found = FindResourceW(module, name, L"WAVE");
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    *size = found ? SizeofResource(module, found) : 0;
    return loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
}

std::wstring ResourceName(LPCWSTR name)
{
    return IS_INTRESOURCE(name) ? L"#" + std::to_wstring((UINT_PTR)name) : std::wstring(name);
}

bool FileDuration(const std::wstring& path, DWORD* ms)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    std::vector<BYTE> bytes(GetFileSize(h, nullptr));
    DWORD got = 0;
    BOOL read = ReadFile(h, bytes.data(), (DWORD)bytes.size(), &got, nullptr);
    CloseHandle(h);
    return read && WaveDuration(bytes.data(), got, ms);
}

std::wstring SoundFile(const std::wstring& name)
{
    std::wstring path = CeToDevicePath(name);
    if (path.find(L'\\') == std::wstring::npos) path = L"\\Windows\\" + path;
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES && path.find(L'.') == std::wstring::npos)
        path += L".wav";
    return path;
}

// Records a request; a sound that is found and not refused as busy starts playing.
bool Admit(const wchar_t* call, const std::wstring& sound, DWORD flags, bool found, DWORD durationMs)
{
    std::lock_guard<std::mutex> hold(g_lock);
    DWORD now = GetTickCount();
    bool busy = (flags & SND_NOSTOP) && (LONG)(g_playingUntil - now) > 0;
    bool played = found && !busy;
    if (played) g_playingUntil = now + durationMs;
    g_played.push_back({call, sound, flags, durationMs, played});
    return played;
}

BOOL Play(const wchar_t* call, LPCWSTR sound, HMODULE module, DWORD flags)
{
    if (!sound) {
        {
            std::lock_guard<std::mutex> hold(g_lock);
            g_playingUntil = GetTickCount();
            g_played.push_back({call, L"", flags, 0, true});
        }
        PlaySoundW(nullptr, nullptr, 0);
        return TRUE;
    }
    DWORD ms = 0;
    if ((flags & SND_RESOURCE) == SND_RESOURCE) {  // SND_RESOURCE includes the SND_MEMORY bit
        DWORD size = 0;
        const BYTE* data = WaveResource(module, sound, &size);
        bool ok = data && WaveDuration(data, size, &ms);
        if (!Admit(call, ResourceName(sound), flags, ok, ms)) return FALSE;
        PlaySoundW(sound, module, flags);
        return TRUE;
    }
    if (flags & SND_MEMORY) {
        // The wave data's own sizes bound it: the header says how far the data reaches.
        const auto* data = reinterpret_cast<const BYTE*>(sound);
        bool ok = memcmp(data, "RIFF", 4) == 0 && WaveDuration(data, Little32(data + 4) + 8, &ms);
        if (!Admit(call, L"<memory>", flags, ok, ms)) return FALSE;
        PlaySoundW(sound, nullptr, flags);
        return TRUE;
    }
    if (flags & SND_ALIAS) {
        if (!Admit(call, sound, flags, true, 0)) return FALSE;
        PlaySoundW(sound, nullptr, flags);
        return TRUE;
    }
    std::wstring path = SoundFile(sound);
    bool ok = FileDuration(path, &ms);
    if (!Admit(call, path, flags, ok, ms)) return FALSE;
    PlaySoundW(path.c_str(), nullptr, (flags & ~SND_ALIAS) | SND_FILENAME);
    return TRUE;
}

} // namespace

BOOL CePlaySound(LPCWSTR sound, HMODULE module, DWORD flags)
{
    return Play(L"PlaySound", sound, module, flags);
}

BOOL CeSndPlaySound(LPCWSTR sound, UINT flags)
{
    return Play(L"sndPlaySound", sound, nullptr, flags & (SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_LOOP | SND_NOSTOP));
}

BOOL CeMessageBeep(UINT type)
{
    Admit(L"MessageBeep", L"#" + std::to_wstring(type), 0, true, 0);
    MessageBeep(type);
    return TRUE;
}

CeReadySound::CeReadySound(LPCWSTR name, HMODULE module)
    : name_(ResourceName(name)), wave_(nullptr), pcm_(nullptr), bytes_(0), durationMs_(0), anyDevice_(false),
      device_(nullptr), header_()
{
    DWORD size = 0;
    const BYTE* data = WaveResource(module, name, &size);
    WaveParts parts;
    if (!data || !ParseWave(data, size, &parts)) return;
    wave_ = data;
    pcm_ = parts.pcm;
    bytes_ = parts.pcmBytes;
    durationMs_ = parts.durationMs;
    anyDevice_ = waveOutGetNumDevs() > 0;
    if (!anyDevice_) return;
    // A format chunk of 16 bytes has no size field for extra bytes.
    WAVEFORMATEX format = {};
    memcpy(&format, parts.format, std::min<size_t>(parts.formatBytes, sizeof format));
    if (parts.formatBytes < sizeof format) format.cbSize = 0;
    if (format.wFormatTag != WAVE_FORMAT_PCM ||
        waveOutOpen(&device_, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        device_ = nullptr;
        return;
    }
    header_.lpData = reinterpret_cast<LPSTR>(const_cast<BYTE*>(pcm_));
    header_.dwBufferLength = bytes_;
    if (waveOutPrepareHeader(device_, &header_, sizeof header_) != MMSYSERR_NOERROR) {
        waveOutClose(device_);
        device_ = nullptr;
    }
}

CeReadySound::~CeReadySound()
{
    if (!device_) return;
    waveOutReset(device_);
    waveOutUnprepareHeader(device_, &header_, sizeof header_);
    waveOutClose(device_);
}

BOOL CeReadySound::Play()
{
    const DWORD flags = SND_RESOURCE | SND_ASYNC | SND_NOSTOP;
    if (!Admit(L"PlaySound", name_, flags, Found(), durationMs_)) return FALSE;
    if (device_) {
        // The device may lag the measured duration by a little: the old play gives way.
        if (header_.dwFlags & WHDR_INQUEUE) waveOutReset(device_);
        waveOutWrite(device_, &header_, sizeof header_);
    } else if (anyDevice_) {
        // No device of our own (busy or a format it refuses): the system's player opens one per play.
        PlaySoundW(reinterpret_cast<LPCWSTR>(wave_), nullptr, SND_MEMORY | SND_ASYNC | SND_NOSTOP);
    }
    return TRUE;
}

std::vector<CePlayedSound> CeGetPlayedSounds()
{
    std::lock_guard<std::mutex> hold(g_lock);
    return g_played;
}

void CeClearPlayedSounds()
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_played.clear();
    g_playingUntil = 0;
}
