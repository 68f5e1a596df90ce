/*
 * Holds the program's one attribute-change record and applies such a record to a path. The current
 * attributes are read first, only the requested bits are altered, and a write follows only if the
 * result differs.
 */
#include "explorer/panels/FileProps.h"

#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DeviceFind.h"

namespace {

FILEPROPCHANGE g_change = {};

constexpr DWORD kSettable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                            FILE_ATTRIBUTE_ARCHIVE;

} // namespace

FILEPROPCHANGE& GetFilePropChange()
{
    return g_change;
}

BOOL AsksForAttributeChange(const FILEPROPCHANGE& change)
{
    return change.changeArchive || change.changeSystem || change.changeHidden || change.changeReadOnly;
}

BOOL ApplyAttributeChanges(const wchar_t* path, const FILEPROPCHANGE& change, BOOL* written)
{
    // Cleared first, so that each early return reports that nothing was written.
    if (written) *written = FALSE;
    DWORD attributes = CeGetFileAttributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return FALSE;
    const struct {
        BOOL change, value;
        DWORD bit;
    } requests[] = {{change.changeArchive, change.archive, FILE_ATTRIBUTE_ARCHIVE},
                    {change.changeSystem, change.system, FILE_ATTRIBUTE_SYSTEM},
                    {change.changeHidden, change.hidden, FILE_ATTRIBUTE_HIDDEN},
                    {change.changeReadOnly, change.readOnly, FILE_ATTRIBUTE_READONLY}};
    DWORD wanted = attributes;
    // From archive plus read-only (0x21), a request to clear read-only gives 0x20; bits without a
    // request keep their state.
    for (const auto& r : requests)
        if (r.change) wanted = r.value ? (wanted | r.bit) : (wanted & ~r.bit);
    if (wanted == attributes) return TRUE;
    DWORD settable = wanted & kSettable;
    // When no settable bit is left, FILE_ATTRIBUTE_NORMAL stands for "no attributes".
    if (!CeSetFileAttributes(path, settable ? settable : FILE_ATTRIBUTE_NORMAL)) return FALSE;
    if (written) *written = TRUE;
    return TRUE;
}
