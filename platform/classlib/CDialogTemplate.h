// A dialog template held in memory: loaded from the resources or built empty, its header read and edited.
//
// Header of the extended form (the plain form lacks the first three fields and keeps style before exStyle):
//
// | offset | size | field |
// |---|---|---|
// | 0 | 2 | version, 1 |
// | 2 | 2 | signature, 0xFFFF |
// | 4 | 4 | help id |
// | 8 | 4 | extended style |
// | 12 | 4 | style |
// | 16 | 2 | item count |
// | 18 | 8 | x, y, cx, cy (dialog units) |
// | 26 | .. | menu, class (0, 0xFFFF + ordinal, or a string), title string |
// | .. | .. | with DS_SETFONT: point size (2), weight (2), italic (1), charset (1), face string |
//
// Items follow the header, each at a 4-byte boundary:
//
// | form | fields |
// |---|---|
// | plain | style (4), extended style (4), x, y, cx, cy (8), id (2) |
// | extended | help id (4), extended style (4), style (4), x, y, cx, cy (8), id (4) |
// | both | class (0xFFFF + ordinal, or a string), title (0xFFFF + ordinal, or a string), extra size (2), extra bytes |
//
// Strings are UTF-16 and zero-terminated.
#pragma once
#include "platform/classlib/CString.h"

#include <windows.h>

#include <vector>

class CDialogTemplate {
public:
    // Copies the template of the id from the module; FALSE when it is missing or malformed.
    BOOL Load(HINSTANCE module, UINT id);
    // Takes a template from memory; FALSE when it is malformed.
    BOOL SetTemplate(const void* data, size_t size);
    // A template without items: a window of the style, size and title.
    static CDialogTemplate Empty(DWORD style, DWORD exStyle, short cx, short cy, const wchar_t* title);

    BOOL IsEmpty() const { return m_data.empty(); }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_data.data()); }
    DWORD GetStyle() const;
    void SetStyle(DWORD style);
    DWORD GetExStyle() const;
    void SetExStyle(DWORD exStyle);
    // Width and height in dialog units.
    SIZE GetSize() const;
    CString GetTitle() const { return m_title; }
    CString GetFontFace() const { return m_fontFace; }
    WORD GetPointSize() const { return m_pointSize; }
    // Templates that name the "System" font are drawn in Tahoma, the device's dialog face, at the same size.
    void UseDeviceFont();
    // The classes the items name by string (those named by ordinal are the system's own), in item order;
    // the walk stops at the first item that runs off the end.
    std::vector<CString> GetItemClassNames() const;

private:
    BOOL Parse();
    BOOL IsExtended() const;
    DWORD ReadDword(size_t offset) const;
    void WriteDword(size_t offset, DWORD value);

    std::vector<BYTE> m_data;
    CString m_title;
    CString m_fontFace;
    WORD m_pointSize = 0;
    size_t m_faceOffset = 0;
    size_t m_itemsOffset = 0;
};
