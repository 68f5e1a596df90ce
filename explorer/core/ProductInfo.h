// Product name, version and addresses of the explorer, fixed at build time.
#pragma once
#include "platform/classlib/CString.h"

CString GetProductName();
// "1.10.466", or with the build description: "1.10.466 (WM5, x64)".
CString FormatProductVersion(BOOL withBuildDescription);
CString GetProductVersion();
CString GetBuildDescription();
CString GetPublisherWebAddress();
CString GetMakerWebAddress();
CString GetSupportAddress();
