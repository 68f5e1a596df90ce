// Sounds: PlaySound, sndPlaySound and MessageBeep with the device's rules, played through Wine (whose null
// driver plays nothing here) and recorded for tests. A sound that is still playing makes a SND_NOSTOP
// request fail, as the device's busy sound device does; durations come from the wave data.
#pragma once
#include <windows.h>
#include <mmsystem.h>
#include <string>
#include <vector>

// Plays a wave resource of module (SND_RESOURCE, type "WAVE"), a file (SND_FILENAME; a bare name is looked
// for in "\Windows", ".wav" added when it has no extension), or a system sound (SND_ALIAS). FALSE when the
// sound cannot be found or is no wave, or with SND_NOSTOP while another sound plays. NULL stops the sound.
BOOL CePlaySound(LPCWSTR sound, HMODULE module, DWORD flags);
// The file or alias form of CePlaySound (SND_MEMORY: sound points at wave data).
BOOL CeSndPlaySound(LPCWSTR sound, UINT flags);
// Plays the system sound of a message box type (MB_OK, MB_ICONHAND, ..., 0xFFFFFFFF the simple beep).
BOOL CeMessageBeep(UINT type);

// A wave resource kept ready for playing often (a key's click): found, checked and measured once, its wave
// device opened once, so that a play only queues the data. A play is recorded and refused as
// CePlaySound(name, module, SND_RESOURCE | SND_ASYNC | SND_NOSTOP) would be.
class CeReadySound {
public:
    CeReadySound(LPCWSTR name, HMODULE module);
    ~CeReadySound();
    CeReadySound(const CeReadySound&) = delete;
    CeReadySound& operator=(const CeReadySound&) = delete;
    // False when the resource is missing or no wave; every play is then refused.
    bool Found() const { return pcm_ != nullptr; }
    // Starts the sound; FALSE when it is not found or another sound still plays.
    BOOL Play();

private:
    std::wstring name_;
    const BYTE* wave_;  // the whole resource, for the device's own player when no device could be held
    const BYTE* pcm_;
    DWORD bytes_, durationMs_;
    bool anyDevice_;
    HWAVEOUT device_;
    WAVEHDR header_;
};

// Test hooks: every request in this process, in order.
struct CePlayedSound {
    std::wstring call;   // "PlaySound", "sndPlaySound" or "MessageBeep"
    std::wstring sound;  // resource name, device path of the file, alias, "#<type>" for a beep; "" to stop
    DWORD flags;
    DWORD durationMs;    // of the wave data; 0 when unknown
    bool played;         // false: refused (not found, no wave, device busy)
};
std::vector<CePlayedSound> CeGetPlayedSounds();
void CeClearPlayedSounds();
