// The wave data is found and measured here; Wine then gets the same request.
#include "platform/wince/DeviceSound.h"

#include "platform/wince/DevicePaths.h"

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

// Duration of RIFF/WAVE data in milliseconds; false when it is no wave.
bool WaveDuration(const BYTE* data, size_t size, DWORD* ms)
{
    if (size < 12 || memcmp(data, "RIFF", 4) != 0 || memcmp(data + 8, "WAVE", 4) != 0) return false;
    DWORD bytesPerSecond = 0;
    for (size_t pos = 12; pos + 8 <= size;) {
        DWORD chunk = Little32(data + pos + 4);
        if (memcmp(data + pos, "fmt ", 4) == 0 && chunk >= 16 && pos + 8 + 16 <= size)
            bytesPerSecond = Little32(data + pos + 8 + 8);
        if (memcmp(data + pos, "data", 4) == 0) {
            if (bytesPerSecond == 0) return false;
            DWORD bytes = (DWORD)std::min<size_t>(chunk, size - pos - 8);
            *ms = (DWORD)((ULONGLONG)bytes * 1000 / bytesPerSecond);
            return true;
        }
        pos += 8 + chunk + (chunk & 1);
    }
    return false;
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
        HRSRC found = FindResourceW(module, sound, L"WAVE");
        HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
        const void* data = loaded ? LockResource(loaded) : nullptr;
        bool ok = data && WaveDuration(static_cast<const BYTE*>(data), SizeofResource(module, found), &ms);
        std::wstring name = IS_INTRESOURCE(sound) ? L"#" + std::to_wstring((UINT_PTR)sound) : std::wstring(sound);
        if (!Admit(call, name, flags, ok, ms)) return FALSE;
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
