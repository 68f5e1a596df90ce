// Product information; the build description names the target platform and this build's processor.
#include "explorer/core/ProductInfo.h"

namespace {

// Supplies the product's name, version text and addresses from constants compiled in. The
// processor name is chosen by the compiler's target macros and reaches the version text through
// GetBuildDescription.
constexpr int kMajor = 1;
constexpr int kMinor = 10;
constexpr int kBuild = 466;

#if defined(__x86_64__) || defined(_M_X64)
constexpr const wchar_t* kProcessor = L"x64";
#elif defined(__aarch64__) || defined(__arm__) || defined(_M_ARM)
constexpr const wchar_t* kProcessor = L"ARM";
#else
constexpr const wchar_t* kProcessor = L"x86";
#endif

} // namespace

CString GetProductName()
{
    return L"Ferrovane";
}

CString FormatProductVersion(BOOL withBuildDescription)
{
    CString version;
    // Minor is padded to two digits and build to three, so a minor of 5 would give 1.05.466.
    if (withBuildDescription)
        version.Format(L"%d.%02d.%03d (%s)", kMajor, kMinor, kBuild, (const wchar_t*)GetBuildDescription());
    else
        version.Format(L"%d.%02d.%03d", kMajor, kMinor, kBuild);
    return version;
}

CString GetProductVersion()
{
    return FormatProductVersion(TRUE);
}

CString GetBuildDescription()
{
    // One operand must be a CString, since two wide string pointers cannot be added.
    return CString(L"WM5, ") + kProcessor;
}

CString GetPublisherWebAddress()
{
    return L"http://www.kessrow.com/";
}

CString GetMakerWebAddress()
{
    return L"http://www.kessrow.com";
}

CString GetSupportAddress()
{
    return L"support@kessrow.com";
}
