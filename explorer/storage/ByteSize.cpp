// Byte counts in GB, MB, KB or bytes with two truncated decimals.
#include "explorer/storage/ByteSize.h"

#include "explorer/core/ResourceString.h"
#include "explorer/resources/ExplorerIds.h"

namespace {

// Splits a byte count into whole units and hundredths: FormatByteSize picks the unit, and
// WithSuffix shifts the value down and adds the suffix.
CString WithSuffix(ULONGLONG value, int shift, UINT suffixId, const wchar_t* shortSuffix, BOOL useShort)
{
    ULONGLONG unit = 1ull << shift;
    CString text, suffix;
    text.Format(L"%I64d", (LONGLONG)(value >> shift));
    // The resource text receives the hundredths: 1536 bytes in KB leave 512, and 512 * 100 / 1024
    // = 50.
    if (useShort) suffix = shortSuffix;
    else FormatResourceString(suffix, suffixId, (int)((value % unit) * 100 / unit));
    return text + suffix;
}

} // namespace

CString FormatByteSize(ULONGLONG value, BOOL noGB, BOOL noByteUnit, BOOL shortSuffix)
{
    // The comparison is strict, so exactly 1 GB falls through and is shown as 1024 MB.
    if (!noGB && value > 0x40000000ull) return WithSuffix(value, 30, IDS_SIZE_GB, L"GB", shortSuffix);
    if (value > 0x100000ull) return WithSuffix(value, 20, IDS_SIZE_MB, L"MB", shortSuffix);
    if (value <= 1024 && !noByteUnit) {
        CString text;
        text.Format(L"%I64d", (LONGLONG)value);
        return text + LoadResourceString(value == 1 ? IDS_SIZE_BYTE : IDS_SIZE_BYTES);
    }
    return WithSuffix(value, 10, IDS_SIZE_KB, L"KB", shortSuffix);
}
