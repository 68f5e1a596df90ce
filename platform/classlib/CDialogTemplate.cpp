// CDialogTemplate: bounds-checked reading of the template header and in-place edits of style and font.
#include "platform/classlib/CDialogTemplate.h"


namespace {

// Keeps a dialog template as one byte vector, checks it once and then reads or patches it in
// place. Load and Empty both end in SetTemplate, whose Parse walks the variable-length header and
// records the title, the font and the offsets of the face name and first item. UseDeviceFont and
// GetItemClassNames depend on those offsets and do nothing while they are 0. Fixed fields are
// found by offsets that depend on whether the form is plain or extended.
constexpr wchar_t kDeviceDialogFace[] = L"Tahoma";
constexpr wchar_t kSystemFace[] = L"System";

// Reads a zero-terminated UTF-16 string at offset; advances offset past it. FALSE when it runs off the end.
BOOL ReadString(const std::vector<BYTE>& data, size_t& offset, CString* text)
{
    std::wstring value;
    for (;;) {
        // Tested before each character, so a string without a terminator ends in FALSE and not in
        // a read past the data.
        if (offset + 2 > data.size()) return FALSE;
        wchar_t ch = (wchar_t)(data[offset] | (data[offset + 1] << 8));
        offset += 2;
        if (!ch) break;
        value += ch;
    }
    if (text) *text = value;
    return TRUE;
}

// Skips a menu or class field: 0, 0xFFFF and an ordinal, or a string.
BOOL SkipNameOrOrdinal(const std::vector<BYTE>& data, size_t& offset)
{
    if (offset + 2 > data.size()) return FALSE;
    WORD first = (WORD)(data[offset] | (data[offset + 1] << 8));
    if (first == 0) {
        offset += 2;
        return TRUE;
    }
    if (first == 0xFFFF) {
        // The marker and the ordinal take two bytes each; the bound is tested after the step.
        offset += 4;
        return offset <= data.size();
    }
    // The offset has not moved yet, because the word just examined is the string's first
    // character.
    return ReadString(data, offset, nullptr);
}

void AppendWord(std::vector<BYTE>& data, WORD value)
{
    data.push_back((BYTE)(value & 0xFF));
    data.push_back((BYTE)(value >> 8));
}

void AppendDword(std::vector<BYTE>& data, DWORD value)
{
    AppendWord(data, (WORD)(value & 0xFFFF));
    AppendWord(data, (WORD)(value >> 16));
}

} // namespace

// Resource memory needs no release, and SetTemplate copies it, so later edits touch only the copy.
BOOL CDialogTemplate::Load(HINSTANCE module, UINT id)
{
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5) /* RT_DIALOG */);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    return data ? SetTemplate(data, SizeofResource(module, found)) : FALSE;
}

BOOL CDialogTemplate::SetTemplate(const void* data, size_t size)
{
    const BYTE* bytes = static_cast<const BYTE*>(data);
    m_data.assign(bytes, bytes + size);
    if (Parse()) return TRUE;
    // A rejected template leaves the object empty, which IsEmpty reports.
    m_data.clear();
    return FALSE;
}

CDialogTemplate CDialogTemplate::Empty(DWORD style, DWORD exStyle, short cx, short cy, const wchar_t* title)
{
    std::vector<BYTE> data;
    AppendWord(data, 1);
    AppendWord(data, 0xFFFF);
    AppendDword(data, 0);
    AppendDword(data, exStyle);
    // DS_SETFONT is forced because font fields are written below, and Parse reads them only with
    // that bit set.
    AppendDword(data, (style | DS_SETFONT) & ~WS_VISIBLE);
    AppendWord(data, 0);
    for (short value : {short(0), short(0), cx, cy}) AppendWord(data, (WORD)value);
    AppendWord(data, 0);
    AppendWord(data, 0);
    for (const wchar_t* p = title ? title : L""; *p; ++p) AppendWord(data, *p);
    AppendWord(data, 0);
    AppendWord(data, 8);
    AppendWord(data, FW_NORMAL);
    // One zero word covers both italic and charset, a byte each.
    AppendWord(data, 0);
    for (const wchar_t* p = kDeviceDialogFace; *p; ++p) AppendWord(data, *p);
    AppendWord(data, 0);
    while (data.size() % 4) data.push_back(0);
    CDialogTemplate result;
    result.SetTemplate(data.data(), data.size());
    return result;
}

BOOL CDialogTemplate::IsExtended() const
{
    return m_data.size() >= 4 && m_data[0] == 1 && m_data[1] == 0 && m_data[2] == 0xFF && m_data[3] == 0xFF;
}

// Gives 0 when the field lies outside the data, as in an empty template.
DWORD CDialogTemplate::ReadDword(size_t offset) const
{
    if (offset + 4 > m_data.size()) return 0;
    return (DWORD)m_data[offset] | ((DWORD)m_data[offset + 1] << 8) | ((DWORD)m_data[offset + 2] << 16) |
           ((DWORD)m_data[offset + 3] << 24);
}

void CDialogTemplate::WriteDword(size_t offset, DWORD value)
{
    if (offset + 4 > m_data.size()) return;
    for (int i = 0; i < 4; ++i) m_data[offset + i] = (BYTE)(value >> (8 * i));
}

DWORD CDialogTemplate::GetStyle() const
{
    return ReadDword(IsExtended() ? 12 : 0);
}

// Rewrites only the style field. DS_SETFONT must stay as it was, since it tells a reader whether
// font fields follow the title.
void CDialogTemplate::SetStyle(DWORD style)
{
    WriteDword(IsExtended() ? 12 : 0, style);
}

DWORD CDialogTemplate::GetExStyle() const
{
    return ReadDword(IsExtended() ? 8 : 4);
}

void CDialogTemplate::SetExStyle(DWORD exStyle)
{
    WriteDword(IsExtended() ? 8 : 4, exStyle);
}

SIZE CDialogTemplate::GetSize() const
{
    size_t offset = IsExtended() ? 22 : 14;
    if (offset + 4 > m_data.size()) return {0, 0};
    // The casts to short keep the sign of the 16-bit fields.
    return {(short)(m_data[offset] | (m_data[offset + 1] << 8)), (short)(m_data[offset + 2] | (m_data[offset + 3] << 8))};
}

BOOL CDialogTemplate::Parse()
{
    const bool extended = IsExtended();
    // The fixed part ends here: 4 + 4 + 2 + 8 = 18 bytes in the plain form, and 8 more for
    // version, signature and help id in the extended one.
    size_t offset = extended ? 26 : 18;
    if (m_data.size() < offset) return FALSE;
    if (!SkipNameOrOrdinal(m_data, offset) || !SkipNameOrOrdinal(m_data, offset)) return FALSE;
    if (!ReadString(m_data, offset, &m_title)) return FALSE;
    // Clears what an earlier template left, so one without a font does not keep the old face or
    // offsets.
    m_fontFace.Empty();
    m_pointSize = 0;
    m_faceOffset = 0;
    m_itemsOffset = 0;
    if (GetStyle() & DS_SETFONT) {
        if (offset + 2 > m_data.size()) return FALSE;
        m_pointSize = (WORD)(m_data[offset] | (m_data[offset + 1] << 8));
        // The extended form has weight, italic and charset after the point size, 2 + 2 + 1 + 1 = 6
        // bytes; the plain form has the size alone.
        offset += extended ? 6 : 2;
        m_faceOffset = offset;
        if (!ReadString(m_data, offset, &m_fontFace)) return FALSE;
    }
    m_itemsOffset = offset;
    return TRUE;
}

std::vector<CString> CDialogTemplate::GetItemClassNames() const
{
    std::vector<CString> names;
    const bool extended = IsExtended();
    const size_t countOffset = extended ? 16 : 8;
    if (!m_itemsOffset || countOffset + 2 > m_data.size()) return names;
    const WORD count = (WORD)(m_data[countOffset] | (m_data[countOffset + 1] << 8));
    size_t offset = m_itemsOffset;
    for (WORD i = 0; i < count; ++i) {
        // Rounds up to the item's 4-byte boundary: 45 becomes 48, and 48 stays.
        offset = (offset + 3) & ~size_t(3);
        // Skips the item's fixed fields to reach its class.
        offset += extended ? 24 : 18;
        if (offset + 2 > m_data.size()) break;
        const bool byName = m_data[offset] != 0xFF || m_data[offset + 1] != 0xFF;
        CString className;
        if (byName ? !ReadString(m_data, offset, &className) : !SkipNameOrOrdinal(m_data, offset)) break;
        if (!SkipNameOrOrdinal(m_data, offset) || offset + 2 > m_data.size()) break;
        // Steps over the size word and the extra bytes it counts: a size of 6 moves the offset by
        // 8.
        offset += 2 + (m_data[offset] | (m_data[offset + 1] << 8));
        // Added only after the title and size word were read, so an item cut off before that gives
        // no name.
        if (byName) names.push_back(className);
    }
    return names;
}

void CDialogTemplate::UseDeviceFont()
{
    // Both names have six characters: the face is replaced in place and the items keep their offsets.
    static_assert(sizeof kDeviceDialogFace == sizeof kSystemFace, "faces of equal length");
    if (!m_faceOffset || m_fontFace.CompareNoCase(kSystemFace) != 0) return;
    // Stops before the terminator, which is already in place because the lengths match.
    for (size_t i = 0; kDeviceDialogFace[i]; ++i) {
        m_data[m_faceOffset + 2 * i] = (BYTE)(kDeviceDialogFace[i] & 0xFF);
        m_data[m_faceOffset + 2 * i + 1] = (BYTE)(kDeviceDialogFace[i] >> 8);
    }
    // Keeps the stored name in step with the bytes, so a second call changes nothing.
    m_fontFace = kDeviceDialogFace;
}
