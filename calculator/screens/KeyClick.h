// The keys' click: one long-lived worker plays the click kept ready, so that a tap only wakes it.
#pragma once
#include <windows.h>

#include <atomic>

class KeyClick {
public:
    // module holds the "TICK" wave resource.
    explicit KeyClick(HMODULE module);
    ~KeyClick();
    KeyClick(const KeyClick&) = delete;
    KeyClick& operator=(const KeyClick&) = delete;

    // Sounds the click when the settings' PlaySounds is on; the worker starts at the first. Taps that come
    // while the worker is still starting the last click give one click.
    void Tap();

private:
    static DWORD WINAPI Run(void* self);

    HMODULE module_;
    HANDLE wake_;
    HANDLE thread_;
    std::atomic<bool> stop_;
};
