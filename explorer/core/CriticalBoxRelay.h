// Brings the box of a critical log record to the user-interface thread: a record written on a worker
// thread must not hold the worker (and through it the panes) in a modal box.
#pragma once
#include "platform/classlib/CString.h"

#include <windows.h>

using CriticalBoxFn = void (*)(const CString& text);

// Makes the calling thread the one that shows the boxes; from the log's start-up on that thread.
void StartCriticalBoxRelay();
// Ends the relay at exit; boxes still waiting are dropped.
void StopCriticalBoxRelay();
// On the user-interface thread (or without a relay) shows the box at once; on any other thread posts it
// to the user-interface thread and returns without waiting.
void RelayCriticalBox(CriticalBoxFn show, const CString& text);
