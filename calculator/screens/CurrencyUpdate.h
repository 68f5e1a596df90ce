// The rates file update of the currency screen and the currency options page: downloads the rates
// file from the settings' address into the program folder and, once a complete rates file is in
// place, reloads the currencies and records the address and the date in the settings. A body beyond
// the rates file's size limit is refused before it is written.
#pragma once

#include "CurrencyConverter.h"
#include "HttpClient.h"
#include "Settings.h"

class CurrencyUpdate {
public:
    enum State { kIdle, kRunning, kSucceeded, kFailed };

    CurrencyUpdate(CurrencyConverter& converter, Settings& settings);

    // Starts a download reported to window with message; 0 when the address is refused or an
    // update is still running (the state stays as it was).
    int Start(HWND window, UINT message);
    // The owner's handler of the progress message. Only the final codes change the state: 9 succeeds
    // (the rates are reloaded), 2 and 3 fail; the connection manager's 11 and 12 are no failures.
    State OnProgress(WPARAM code, LPARAM value);
    State GetState() const { return state_; }
    DWORD ReceivedBytes() const { return received_; }
    // Ends a running update. One whose rates file was already replaced is completed as if its last
    // code had come (the file in place is the one whose rates count); any other has failed.
    void Close();

    // After the settings are loaded: the address that the rates file names is the one to use, not
    // the one stored before that file arrived.
    static void AdoptFileAddress(CurrencyConverter& converter, Settings& settings);

private:
    // A body of stated length needs the section "Conversions"; one ended by the connection must read whole.
    static bool IsRatesFile(const wchar_t* path, bool lengthStated, void* context);
    void Complete();

    CurrencyConverter& converter_;
    Settings& settings_;
    HttpClient client_;
    State state_;
    DWORD received_;
};
