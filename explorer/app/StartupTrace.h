// The start-up trace: with the environment variable FV_STARTUP_TRACE naming a file, counts for each window of
// the user-interface thread how many sizes it was given (WM_SIZE with a new window size) and how often it was
// invalidated while on screen, both before its first paint, and how often the thread asked for a device
// context, and writes the counts to that file at exit. Without the variable it does nothing.
#pragma once

// Starts counting on the calling thread when FV_STARTUP_TRACE is set; call before the first window exists.
void StartStartupTrace();
// Writes the counts and stops counting; nothing without a running trace. One line per window:
//   window <class> <control id> in <parent's class or -> sizes <n> invalidations <n> painted <0|1>
// then "GetDC <n>" and "InvalidateRect <n>" for the whole trace.
void FinishStartupTrace();
