// CFontMgr: the frame's font manager, started and finished with the application, and the panes' name colours.
#pragma once
#include <windows.h>

class CFontMgr {
public:
    // Publishes the one instance; the frame holds it as a member.
    CFontMgr();
    ~CFontMgr();
    CFontMgr(const CFontMgr&) = delete;
    CFontMgr& operator=(const CFontMgr&) = delete;

    // Start-up and shut-down; they keep only the process-wide loaded flag (fonts come from the font cache).
    static void Init();
    static void LoadFonts();
    static void Finish();
    static void UnloadFonts();
    static BOOL AreFontsLoaded();

    // The colour of an item's name by the path's attributes.
    static COLORREF GetPathColor(const wchar_t* path);
};

// Name colour by attributes, tested in order: in ROM grey, system 0x008000FF, read-only grey, else 0x00FF0000.
COLORREF PathColorFromAttributes(DWORD attributes);

// The instance while the frame exists, else null.
CFontMgr* GetFontMgr();
