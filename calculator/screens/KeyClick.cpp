// The keys' click on a worker of its own.
#include "KeyClick.h"

#include "Settings.h"
#include "platform/wince/DeviceSound.h"

KeyClick::KeyClick(HMODULE module) : module_(module), wake_(nullptr), thread_(nullptr), stop_(false) {}

KeyClick::~KeyClick()
{
    if (thread_) {
        stop_ = true;
        SetEvent(wake_);
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
    }
    if (wake_) CloseHandle(wake_);
}

void KeyClick::Tap()
{
    if (!GetSettings()->playSounds) return;
    if (!wake_) wake_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!wake_) return;
    if (!thread_) thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
    SetEvent(wake_);
}

DWORD WINAPI KeyClick::Run(void* self)
{
    KeyClick* click = static_cast<KeyClick*>(self);
    // The sound is found and its device opened here, off the keys' thread.
    CeReadySound sound(L"TICK", click->module_);
    for (;;) {
        WaitForSingleObject(click->wake_, INFINITE);
        if (click->stop_) return 0;
        // A click while the sound device is busy is skipped.
        sound.Play();
    }
}
