// Display orientation: turning the screen really changes its size; the angle set last is kept in the
// registry so every program reads the same orientation.
#include "platform/wince/DeviceDisplay.h"

#include "platform/device/DeviceConfig.h"

#include <atomic>
#include <cstdint>
#include <cwchar>

namespace {

const wchar_t kRotationKey[] = L"System\\GDI\\Rotation";
const wchar_t kAngleValue[] = L"Angle";

bool g_simulated = false;
// A mask of the turned orientations; CE_DMDO_0 has no bit, so 0 here means that no rotation is
// offered.
DWORD g_offered = CE_DMDO_90 | CE_DMDO_180 | CE_DMDO_270;
DWORD g_simulatedCurrent = CE_DMDO_0;
LONG g_simulatedResult = DISP_CHANGE_SUCCESSFUL;

bool Turned(DWORD orientation)
{
    return orientation == CE_DMDO_90 || orientation == CE_DMDO_270;
}

// Width in the low half, height in the high half; 0 when not known.
std::atomic<uint64_t> g_screenSize{0};

// The size as Wine has it now: orientation questions and turns are rare and must not trust a kept size.
SIZE ScreenSize()
{
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// The size at orientation 0: the configured screen, else the screen as it is now.
SIZE NaturalSize()
{
    int width = 0, height = 0;
    if (swscanf(device::GetDeviceConfig().screen.c_str(), L"%dx%d", &width, &height) == 2 && width > 0 && height > 0)
        return {width, height};
    return ScreenSize();
}

// A missing value, or one that is not a REG_DWORD, reads as orientation 0.
DWORD StoredAngle()
{
    DWORD value = CE_DMDO_0, size = sizeof(value);
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kRotationKey, kAngleValue, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        return CE_DMDO_0;
    return value;
}

void StoreAngle(DWORD orientation)
{
    HKEY key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kRotationKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExW(key, kAngleValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&orientation), sizeof(orientation));
    RegCloseKey(key);
}

// The real screen tells only its size, so the stored angle decides between orientations of the
// same shape, 0 and 180 or 90 and 270. A simulated display answers from its own variable and
// touches neither screen nor registry.
DWORD CurrentOrientation()
{
    return g_simulated ? g_simulatedCurrent : CeOrientationForSize(ScreenSize(), NaturalSize(), StoredAngle());
}

LONG Turn(DWORD orientation)
{
    // Orientation 0 is let through by itself because it has no bit to find in the mask.
    if (orientation != CE_DMDO_0 && !(orientation & g_offered)) return DISP_CHANGE_BADPARAM;
    if (g_simulated) {
        if (g_simulatedResult != DISP_CHANGE_SUCCESSFUL) return g_simulatedResult;
        g_simulatedCurrent = orientation;
        return DISP_CHANGE_SUCCESSFUL;
    }
    SIZE target = CeDisplaySizeFor(orientation, NaturalSize());
    SIZE now = ScreenSize();
    // Going from 0 to 180 keeps the size, so the mode change is skipped and only the angle and the
    // broadcast follow.
    if (target.cx != now.cx || target.cy != now.cy) {
        DEVMODEW mode = {};
        mode.dmSize = sizeof(mode);
        mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
        mode.dmPelsWidth = target.cx;
        mode.dmPelsHeight = target.cy;
        LONG result = ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr);
        // Dropped before the result is looked at, so the next CeScreenSize asks again whether or
        // not the mode changed.
        CeForgetScreenSize();
        if (result != DISP_CHANGE_SUCCESSFUL) return result;
    }
    // Stored only once the size is right: a refused mode returns above and leaves the old angle in
    // the registry.
    StoreAngle(orientation);
    DWORD_PTR ignored = 0;
    // The timeout, 2000 ms for each window, and SMTO_ABORTIFHUNG keep a hung program from blocking
    // the turn for good.
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
    return DISP_CHANGE_SUCCESSFUL;
}

} // namespace

SIZE CeScreenSize()
{
    uint64_t kept = g_screenSize.load(std::memory_order_relaxed);
    if (!kept) {
        const auto width = uint32_t(GetSystemMetrics(SM_CXSCREEN)), height = uint32_t(GetSystemMetrics(SM_CYSCREEN));
        // Both halves travel in one atomic value, so a reader never pairs an old width with a new
        // height, and relaxed order is enough. A 240x320 screen is kept as 320 << 32 | 240.
        kept = uint64_t(height) << 32 | width;
        // A zero dimension is returned but not kept, so the next call asks again.
        if (width && height) g_screenSize.store(kept, std::memory_order_relaxed);
    }
    return {LONG(uint32_t(kept)), LONG(kept >> 32)};
}

void CeForgetScreenSize()
{
    g_screenSize.store(0, std::memory_order_relaxed);
}

SIZE CeDisplaySizeFor(DWORD orientation, SIZE natural)
{
    return Turned(orientation) ? SIZE{natural.cy, natural.cx} : natural;
}

DWORD CeOrientationForSize(SIZE now, SIZE natural, DWORD lastSet)
{
    // With a natural size of 240x320 and a screen now at 320x240, a last angle of 270 fits and is
    // returned; a last angle of 0 does not fit, and the answer is CE_DMDO_90.
    SIZE forLast = CeDisplaySizeFor(lastSet, natural);
    if (forLast.cx == now.cx && forLast.cy == now.cy) return lastSet;
    return (now.cx == natural.cx && now.cy == natural.cy) ? CE_DMDO_0 : CE_DMDO_90;
}

LONG CeChangeDisplaySettingsEx(const wchar_t*, DEVMODEW* mode, HWND, DWORD flags, void*)
{
    if (!mode) return DISP_CHANGE_BADPARAM;
    // The fields are compared whole, not as bits: a request that sets any further field is refused
    // below.
    if (mode->dmFields == CE_DM_DISPLAYQUERYORIENTATION && flags == CDS_TEST) {
        mode->dmDisplayOrientation = g_offered;
        return DISP_CHANGE_SUCCESSFUL;
    }
    // Without rotation both reading and setting the orientation are refused, while the query above
    // still succeeds and reports 0.
    if (mode->dmFields != CE_DM_DISPLAYORIENTATION || !g_offered) return DISP_CHANGE_BADPARAM;
    if (flags == CDS_TEST) {
        mode->dmDisplayOrientation = CurrentOrientation();
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (flags == CDS_RESET) return Turn(mode->dmDisplayOrientation);
    return DISP_CHANGE_BADPARAM;
}

void CeSetDisplayOrientations(DWORD offered, DWORD current)
{
    g_simulated = true;
    g_offered = offered;
    g_simulatedCurrent = current;
}

// Consulted only while the display is simulated; the call does not itself switch simulation on.
void CeSetDisplayChangeResult(LONG result)
{
    g_simulatedResult = result;
}
