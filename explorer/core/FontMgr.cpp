// CFontMgr: the loaded flag with its start-up and shut-down traces, and name colours by attributes.
#include "explorer/core/FontMgr.h"

#include "explorer/core/AppLog.h"
#include "platform/wince/DeviceFind.h"

namespace {
CFontMgr* g_pFontMgr = nullptr;
// One flag for the process, not one per CFontMgr object. It only records the state; no font is
// created or deleted here.
BOOL g_bFontsLoaded = FALSE;

constexpr DWORD kAttributeInRom = 0x40;
// A COLORREF is 0x00BBGGRR, so kNormalColor is pure blue and kSystemColor has red 255 and blue
// 128.
constexpr COLORREF kGrey = 0x00808080;
constexpr COLORREF kSystemColor = 0x008000FF;
constexpr COLORREF kNormalColor = 0x00FF0000;
}

CFontMgr* GetFontMgr()
{
    return g_pFontMgr;
}

CFontMgr::CFontMgr()
{
    // The object constructed last is the one GetFontMgr returns.
    g_pFontMgr = this;
}

CFontMgr::~CFontMgr()
{
    // An older object that is destroyed must not clear the pointer to a newer one.
    if (g_pFontMgr == this) g_pFontMgr = nullptr;
}

void CFontMgr::Init()
{
    LogTrace(L"CFontMgr::Init()");
    LoadFonts();
    LogTrace(L"CFontMgr::Init()");
}

void CFontMgr::LoadFonts()
{
    LogTrace(L"CFontMgr::LoadFonts()");
    if (g_bFontsLoaded)
        LogNotice(L"CFontMgr::LoadFonts() Fonts already loaded, skipping...");
    else
        g_bFontsLoaded = TRUE;
    LogTrace(L"CFontMgr::LoadFonts()");
}

void CFontMgr::Finish()
{
    CMethodTrace trace(L"CFontMgr::Finish");
    UnloadFonts();
}

void CFontMgr::UnloadFonts()
{
    LogTrace(L"CFontMgr::UnloadFonts()...");
    if (!g_bFontsLoaded) {
        LogNotice(L"CFontMgr::UnloadFonts() Fonts already unloaded, skipping...");
        return;
    }
    g_bFontsLoaded = FALSE;
    LogTrace(L"CFontMgr::UnloadFonts()");
}

BOOL CFontMgr::AreFontsLoaded()
{
    return g_bFontsLoaded;
}

// The first match wins, so the order matters: 0x44 (in ROM and system) is grey, 0x05 (system and
// read-only) gets the system colour.
COLORREF PathColorFromAttributes(DWORD attributes)
{
    if (attributes & kAttributeInRom) return kGrey;
    if (attributes & FILE_ATTRIBUTE_SYSTEM) return kSystemColor;
    if (attributes & FILE_ATTRIBUTE_READONLY) return kGrey;
    return kNormalColor;
}

COLORREF CFontMgr::GetPathColor(const wchar_t* path)
{
    // INVALID_FILE_ATTRIBUTES has every bit set, so that value would give grey through the ROM
    // test.
    return PathColorFromAttributes(CeGetFileAttributes(path));
}
