// Passes the device's change notifications (WM_FILECHANGEINFO records, made for changes by any program)
// to the shell-change hub, so that the panes follow changes they did not make themselves.
#pragma once
#include "platform/shell/ChangeNotify.h"

// Calls the hub operation of the record's event with its paths; events without one are ignored. Nothing
// happens without a hub. The record stays the caller's to free.
void RelayDeviceChange(const FILECHANGEINFO& change);
