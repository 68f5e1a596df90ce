// The calculator's system, screen and skin services.
#include "SysUtil.h"

#include "MessageBoxSink.h"
#include "platform/wince/ScreenMetrics.h"
#include "SkinBitmap.h"
#include "SkinLimits.h"
#include "StringUtil.h"
#include "Surface.h"
#include "platform/wince/DeviceDisplay.h"
#include "platform/wince/DeviceProcess.h"

#include <cstdio>
#include <cwchar>

namespace {

// Serves the calculator's skin drawing from one shared object, which GetSysUtil makes on first use
// and DestroySysUtil ends. The object owns the loaded pictures and the skin INI document; the INI
// readers give the caller's default until LoadSkinIni has made that document. Text drawing builds
// a font for the call and puts the old one back before deleting it. The screen shape tests use the
// system's size unless SetSysUtilScreenSize has stored another, which outlives the object because
// it is kept outside it.
SysUtil* g_sysUtil = nullptr;
int g_screenWidth = 0;
int g_screenHeight = 0;

// Each side falls back by itself: a stored 240 x 0 gives width 240 and the system's height.
int ScreenWidth() { return g_screenWidth ? g_screenWidth : CeScreenSize().cx; }
int ScreenHeight() { return g_screenHeight ? g_screenHeight : CeScreenSize().cy; }

} // namespace

SysUtil* GetSysUtil()
{
    if (!g_sysUtil) g_sysUtil = new SysUtil();
    return g_sysUtil;
}

void DestroySysUtil()
{
    delete g_sysUtil;
    // Cleared so that the next GetSysUtil makes a new object; pointers kept from before, its
    // pictures included, are dead by then.
    g_sysUtil = nullptr;
}

void SetSysUtilScreenSize(int width, int height)
{
    g_screenWidth = width;
    g_screenHeight = height;
}

// The zeroed appFolder_ marks the folder as not yet looked up. strings_ is borrowed, so the
// destructor leaves it alone.
SysUtil::SysUtil() : cache_(), cacheCount_(0), skinIni_(nullptr), strings_(GetStringUtil()), appFolder_(), clearType_(0)
{
}

SysUtil::~SysUtil()
{
    FreeSkinImages();
    delete skinIni_;
}

int SysUtil::GetAppFolder(wchar_t* dst)
{
    if (!dst) return 0;
    if (!appFolder_[0]) {
        wchar_t module[kPathSize] = {};
        DWORD n = GetModuleFileNameW(nullptr, module, kPathSize);
        // A result of kPathSize means the path was cut, so it is refused rather than remembered.
        if (n == 0 || n >= kPathSize) return 0;
        wchar_t* slash = wcsrchr(module, L'\\');
        if (!slash) return 0;
        slash[1] = 0;
        // The device has no drive letters.
        const wchar_t* start = module[1] == L':' ? module + 2 : module;
        wcsncpy(appFolder_, start, kPathSize - 1);
    }
    wcscpy(dst, appFolder_);
    return 1;
}

int SysUtil::FileExists(const wchar_t* path)
{
    if (!path) return 0;
    FILE* file = _wfopen(path, L"r");
    if (!file) return 0;
    fclose(file);
    return 1;
}

SkinBitmap* SysUtil::LoadSkinImage(const wchar_t* path, HMODULE module, const wchar_t* resourceName)
{
    // At most 255 characters pass, so the wcscpy into the entry has room for the terminator.
    if (cacheCount_ >= kCacheSize || !path || !*path || wcslen(path) >= kPathSize) return nullptr;
    for (int i = 0; i < cacheCount_; ++i)
        if (_wcsicmp(cache_[i].path, path) == 0) return cache_[i].bitmap;
    // A missing file ends the call here; the resource only stands in for a file that exists but
    // does not load.
    if (!FileExists(path)) return nullptr;
    CacheEntry& entry = cache_[cacheCount_];
    entry.bitmap = new SkinBitmap();
    wcscpy(entry.path, path);
    HDC screen = GetDC(nullptr);
    int loaded = entry.bitmap->Load(screen, module, nullptr, nullptr, path) ||
                 entry.bitmap->Load(screen, module, resourceName, L"PNG", nullptr);
    ReleaseDC(nullptr, screen);
    if (!loaded) {
        // The message needs at most 21 + 255 characters and a terminator, 277 of the 296 here.
        wchar_t text[kPathSize + 40];
        swprintf(text, sizeof(text) / sizeof(text[0]), L"Unable to load File: %ls", path);
        ShowMessageBox(text, L"Error");
        delete entry.bitmap;
        entry = CacheEntry();
        return nullptr;
    }
    // The count grows only after a successful load, so a failed one leaves its slot for the next
    // picture.
    return cache_[cacheCount_++].bitmap;
}

// The cache owns its pictures: every pointer LoadSkinImage gave out is invalid after this.
void SysUtil::FreeSkinImages()
{
    for (int i = 0; i < cacheCount_; ++i) {
        delete cache_[i].bitmap;
        cache_[i] = CacheEntry();
    }
    cacheCount_ = 0;
}

int SysUtil::LoadSkinIni(const wchar_t* path)
{
    if (!path) return 0;
    // Made once and reused by later loads, so the pointer from SkinIni() stays the same while this
    // object lives.
    if (!skinIni_) skinIni_ = new IniDocument(kSkinFileLimits);
    return skinIni_->Load(path);
}

int SysUtil::GetIniInt(const wchar_t* section, const wchar_t* key, int defaultValue)
{
    // Covers the case without a document; with one, GetInt gets the default as well.
    int value = defaultValue;
    if (skinIni_) skinIni_->GetInt(section, key, &value, defaultValue);
    return value;
}

COLORREF SysUtil::GetIniColor(const wchar_t* section, const wchar_t* key, COLORREF defaultColor)
{
    uint32_t value = defaultColor;
    if (skinIni_) skinIni_->GetColor(section, key, &value, defaultColor);
    return value;
}

std::wstring SysUtil::ReadSkinString(const std::wstring& section, const std::wstring& key,
                                     const std::wstring& defaultText)
{
    if (!skinIni_) return defaultText;
    wchar_t value[IniDocument::kMaxTextLength + 1];
    skinIni_->GetString(section.c_str(), key.c_str(), value, defaultText.c_str());
    return value;
}

int SysUtil::ReadSkinInt(const std::wstring& section, const std::wstring& key, int defaultValue)
{
    return GetIniInt(section.c_str(), key.c_str(), defaultValue);
}

POINT SysUtil::ReadSkinPoint(const std::wstring& section, const std::wstring& key, POINT defaultPoint)
{
    int x = defaultPoint.x, y = defaultPoint.y;
    if (skinIni_) skinIni_->GetPoint(section.c_str(), key.c_str(), &x, &y, defaultPoint.x, defaultPoint.y);
    return POINT{x, y};
}

COLORREF SysUtil::ReadSkinColor(const std::wstring& section, const std::wstring& key, COLORREF defaultColor)
{
    return GetIniColor(section.c_str(), key.c_str(), defaultColor);
}

namespace {

// The caller must delete the font. The zeroed structure keeps the face name terminated after a cut
// copy.
HFONT SkinFont(int height, int weight, const wchar_t* face, bool clearType)
{
    LOGFONTW lf = {};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = clearType ? CLEARTYPE_QUALITY : DEFAULT_QUALITY;
    if (face) wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&lf);
}

} // namespace

void SysUtil::DrawSkinTextWithin(int x, int y, int height, int weight, const wchar_t* face, const wchar_t* text,
                                 HDC dc, COLORREF color, int left)
{
    if (!dc || !text) return;
    int fitting = height;
    // Measures the text at one height after another until it fits between left and x. Height 30 is
    // tried down to 11; if none fits, the loop ends with 10, a third, and the text is drawn at
    // that size regardless.
    while (left && fitting > height / 3) {
        HFONT font = SkinFont(fitting, weight, face, clearType_ != 0);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size = {};
        GetTextExtentPoint32W(dc, text, int(wcslen(text)), &size);
        // GDI does not delete a font that is still selected, so the old one goes back first.
        SelectObject(dc, old ? old : GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
        if (size.cx <= x - left) break;
        --fitting;
    }
    // Moving the top down by the lost height keeps the bottom: y 100, height 30 and fitting 20
    // draw from 110 to 130.
    DrawSkinText(x, y + height - fitting, fitting, weight, face, text, dc, color, 2, kKeyColor);
}

void SysUtil::DrawSkinText(int x, int y, int height, int weight, const wchar_t* face, const wchar_t* text, HDC dc,
                           COLORREF color, int alignment, COLORREF background)
{
    if (!dc || !text) return;
    HFONT font = SkinFont(height, weight, face, clearType_ != 0);
    HGDIOBJ old = SelectObject(dc, font);
    // The same value as kKeyColor. The mode and colours set here stay on the DC; only the font is
    // put back.
    if (background == 0xFF00FF) {
        SetBkMode(dc, TRANSPARENT);
    } else {
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, background);
    }
    SetTextColor(dc, color);
    const int length = int(wcslen(text));
    SIZE size = {};
    GetTextExtentPoint32W(dc, text, length, &size);
    // For x 100 and a text 40 wide, the start is 100, 80 or 60. This relies on the DC's default
    // left text alignment.
    int left = alignment == 0 ? x : alignment == 1 ? x - size.cx / 2 : x - size.cx;
    ExtTextOutW(dc, left, y, ETO_CLIPPED, nullptr, text, UINT(length), nullptr);
    SelectObject(dc, old ? old : GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

int SysUtil::TileBackground(HDC dc, const RECT& r, SkinBitmap* bitmap, int absolute)
{
    if (!dc) return 0;
    // Also keeps a zero width or height away from the remainders below.
    if (!bitmap || !bitmap->GetMemDC() || bitmap->Width() <= 0 || bitmap->Height() <= 0) {
        RECT target = absolute ? r : RECT{0, 0, r.right - r.left, r.bottom - r.top};
        FillRect(dc, &target, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        return 0;
    }
    const int w = bitmap->Width(), h = bitmap->Height();
    for (int y = r.top; y < r.bottom;) {
        // The added h keeps the remainder from going negative: y -20 with h 50 gives row 30, so
        // the first strip is 20 high and the next starts at 0 with a whole tile.
        const int sy = ((y % h) + h) % h;
        for (int x = r.left; x < r.right;) {
            const int sx = ((x % w) + w) % w;
            const int tx = absolute ? x : x - r.left, ty = absolute ? y : y - r.top;
            BitBlt(dc, tx, ty, w - sx, h - sy, bitmap->GetMemDC(), sx, sy, SRCCOPY);
            x += w - sx;
        }
        y += h - sy;
    }
    return 1;
}

int SysUtil::PointInRect(int x, int y, int left, int top, int right, int bottom)
{
    // All four edges count as inside, unlike Win32's PtInRect, which leaves out right and bottom.
    return left <= x && x <= right && top <= y && y <= bottom;
}

int SysUtil::IsHighResScreen() { return ScreenHeight() > 320; }

// Tests for one exact width, not for a width greater than the height.
int SysUtil::IsLandscape() { return ScreenWidth() == CeScaleDesign(320); }

int SysUtil::IsSquareScreen() { return ScreenWidth() == ScreenHeight(); }

float SysUtil::GetOsVersion()
{
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionExW(&info)) return 3.0f;
    // The minor version counts as hundredths: 5.2 becomes about 5.02, and 5.10 about 5.10.
    return float(info.dwMajorVersion) + float(info.dwMinorVersion) * 0.01f;
}

void SysUtil::FormatShortDate(wchar_t* dst, int capacity, int day, int month, int year)
{
    if (!dst || capacity <= 0) return;
    SYSTEMTIME date = {};
    date.wDay = WORD(day);
    date.wMonth = WORD(month);
    date.wYear = WORD(year);
    // An impossible date or a buffer too small for the text gives an empty string.
    if (!GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &date, nullptr, dst, capacity)) dst[0] = 0;
}

int SysUtil::StartHelp(const wchar_t* commandLine)
{
    PROCESS_INFORMATION process = {};
    if (CeCreateProcess(L"peghelp", commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &process)) {
        // Closing the handles does not end the viewer; it only gives up this process's hold on it.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    return 1;
}
