// 64-bit byte counts as short texts ("1.50 KB", "3GB", "1 byte").
#pragma once
#include "platform/classlib/CString.h"

// noGB: never use GB; noByteUnit: values up to 1024 are shown in KB too; shortSuffix: "GB" instead of ".%02d GB".
CString FormatByteSize(ULONGLONG value, BOOL noGB, BOOL noByteUnit, BOOL shortSuffix);
