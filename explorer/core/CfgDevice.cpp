// Device-related settings services: executable registration, OS build check, OEM text, device name.
#include "explorer/core/Cfg.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/ExecutablePath.h"
#include "explorer/core/ProductInfo.h"
#include "explorer/core/RegistryHelpers.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/SysInfo.h"
#include "explorer/resources/ExplorerIds.h"
#include "platform/wince/DeviceInfo.h"

namespace {
// Services that tie the settings to the device: they record the program's path in the registry,
// compare the OS version with the one needed, and fetch the OEM text and device name. They are
// independent of each other and can be called in any order. The two text getters return a
// substitute when the system supplies nothing, so callers need no error path.
constexpr DWORD kRememberVersionWarning = 3;
}

void CCfg::RegisterAppPath()
{
    CMethodTrace trace(L"CCfg::RegisterAppPath");
    WriteRegString(GetExecutablePath(), L"Software\\Kessrow", L"FERROVANE_APP", HKEY_LOCAL_MACHINE);
}

CString GetPlatformNameForVersion(DWORD version, const CString& platformType)
{
    // Tested from the newest down, so the first match wins: 502 stops at 500, and 421 at 420
    // before it could reach 400. The platform type matters only from 300 to 399. Below 211 the
    // name is empty.
    if (version >= 500) return L"Windows Mobile 5";
    if (version >= 420) return L"Windows Mobile 2003 Second Edition";
    if (version >= 400) return L"Windows Mobile 2003";
    if (version >= 300) return platformType == L"PocketPC" ? L"Pocket PC 2002" : L"PocketPC 2000 (Windows CE 3.0)";
    if (version >= 211) return L"Windows CE 2.11";
    return CString();
}

void CCfg::VerifyBuildVersion()
{
    CMethodTrace trace(L"CCfg::VerifyBuildVersion");
    DWORD major = 0, minor = 0, build = 0;
    CString servicePack;
    CSysInfo::GetOSVersion(major, minor, build, servicePack);
    // Version 5.1 becomes 501 and 4.20 becomes 420, the form GetPlatformNameForVersion expects.
    DWORD version = major * 100 + minor;
    CString platformName = GetPlatformNameForVersion(version, CSysInfo::GetPlatformType());
    const wchar_t* needed = L"Windows Mobile 5";
    if (version < 500) {
        LogWarn(L"  Warning, incompatible software version '%s', need the '%s' version...", needed,
                (const wchar_t*)platformName);
        CString text, title, subtitle;
        CString product = GetProductName();
        CString web = GetPublisherWebAddress();
        // The arguments must keep the order of the placeholders in the resource text, which is why
        // the product name is passed twice.
        FormatResourceString(text, IDS_VERSION_WARNING_TEXT, (const wchar_t*)product, needed, (const wchar_t*)web,
                             (const wchar_t*)platformName, (const wchar_t*)product);
        FormatResourceString(title, IDS_VERSION_WARNING_TITLE);
        FormatResourceString(subtitle, IDS_VERSION_WARNING_SUBTITLE);
        MsgBoxWarning(text, title, subtitle, kRememberVersionWarning);
    }
}

CString CCfg::GetOEMInfo()
{
    CMethodTrace trace(L"CCfg::GetOEMInfo");
    wchar_t text[256];
    if (!CeSystemParametersInfo(CE_SPI_GETOEMINFO, sizeof text, text, 0)) {
        LogError(L"CCfg::GetOEMInfo() OEM info N/A...");
        return L"N/A";
    }
    LogNotice(L"CCfg::GetOEMInfo() OEM info is \"%s\"...", text);
    return text;
}

CString CCfg::GetDeviceName()
{
    CMethodTrace trace(L"CCfg::GetDeviceName");
    CString name;
    // A name that is present but empty counts as missing, so both cases get the resource text.
    if (!ReadRegString(name, L"Ident", L"Name", HKEY_LOCAL_MACHINE) || name.IsEmpty())
        name = LoadResourceString(IDS_MY_DEVICE);
    return name;
}
