// The explorer's application object: start-up and shut-down of its services in a fixed order.
#pragma once
#include "platform/classlib/CWinApp.h"

class CExplorerApp : public CWinApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override;
    void Shutdown();
};

// The logging and global-settings half of start-up; always TRUE.
BOOL StartupSequence();
