// The calculator's system, screen and skin services: program folder, skin image cache, skin INI readers,
// skin text, background tiling, screen shape, short dates and the help viewer.
#pragma once
#include "IniDocument.h"

#include <windows.h>

#include <cstdint>
#include <string>

class SkinBitmap;
class StringUtil;

class SysUtil {
public:
    static constexpr int kCacheSize = 40;
    static constexpr int kPathSize = 256;

    SysUtil();
    virtual ~SysUtil();
    SysUtil(const SysUtil&) = delete;
    SysUtil& operator=(const SysUtil&) = delete;

    // dst takes kPathSize characters: the program's folder with its final backslash.
    int GetAppFolder(wchar_t* dst);

    // The cached picture of path (case ignored), loaded on first use from the file or else from the module's
    // "PNG" resource; null when the cache is full, the file is missing or nothing could be decoded (the last
    // is reported with "Unable to load File: %s").
    SkinBitmap* LoadSkinImage(const wchar_t* path, HMODULE module, const wchar_t* resourceName);
    void FreeSkinImages();
    int FileExists(const wchar_t* path);

    int LoadSkinIni(const wchar_t* path);
    IniDocument* SkinIni() { return skinIni_; }
    int GetIniInt(const wchar_t* section, const wchar_t* key, int defaultValue);
    COLORREF GetIniColor(const wchar_t* section, const wchar_t* key, COLORREF defaultColor);
    std::wstring ReadSkinString(const std::wstring& section, const std::wstring& key, const std::wstring& defaultText);
    int ReadSkinInt(const std::wstring& section, const std::wstring& key, int defaultValue);
    POINT ReadSkinPoint(const std::wstring& section, const std::wstring& key, POINT defaultPoint);
    COLORREF ReadSkinColor(const std::wstring& section, const std::wstring& key, COLORREF defaultColor);

    // Alignment 0 left from x, 1 centred on x, other values ending at x. Background kKeyColor is transparent.
    // The face is cut to the longest a font face can be.
    void DrawSkinText(int x, int y, int height, int weight, const wchar_t* face, const wchar_t* text, HDC dc,
                      COLORREF color, int alignment, COLORREF background);
    // The text right-aligned at x on a transparent background; with left (not 0), smaller where needed to stay
    // right of it (never below a third of height), on the same bottom line.
    void DrawSkinTextWithin(int x, int y, int height, int weight, const wchar_t* face, const wchar_t* text, HDC dc,
                            COLORREF color, int left);
    // Tiles the picture over r anchored at multiples of its size from 0; to (x - left, y - top) unless absolute.
    // A null picture fills r with the stock grey brush and gives 0.
    int TileBackground(HDC dc, const RECT& r, SkinBitmap* bitmap, int absolute);
    static int PointInRect(int x, int y, int left, int top, int right, int bottom);
    int IsHighResScreen();
    int IsLandscape();
    int IsSquareScreen();
    float GetOsVersion();

    void FormatShortDate(wchar_t* dst, int capacity, int day, int month, int year);
    // Starts "peghelp" with the command line as its whole command line; always 1.
    int StartHelp(const wchar_t* commandLine);

    // The ClearType switch of the settings, used for skin text.
    void SetClearType(int on) { clearType_ = on; }
    int ClearType() const { return clearType_; }

private:
    struct CacheEntry {
        SkinBitmap* bitmap;
        wchar_t path[kPathSize];
    };

    CacheEntry cache_[kCacheSize];
    int cacheCount_;
    IniDocument* skinIni_;
    StringUtil* strings_;
    wchar_t appFolder_[kPathSize];
    int clearType_;
};

SysUtil* GetSysUtil();
void DestroySysUtil();

// The screen's size in pixels, as the skin services see it; tests may set it (0 x 0 reads the system again).
void SetSysUtilScreenSize(int width, int height);
