// CFSEnumSink: receives the entries of the raw FAT walker and of the file-system walker.
#pragma once
#include "platform/classlib/CString.h"

struct FATFINDDATA;

class CFSEnumSink {
public:
    virtual ~CFSEnumSink() = default;
    // One entry; FALSE stops the walk.
    virtual BOOL EnumItemFATFS(FATFINDDATA* entry, const wchar_t* folder) = 0;
    virtual BOOL EnumItemFS(WIN32_FIND_DATAW* entry, const wchar_t* folder) = 0;
    // The volume root ("\Storage Card") to which a raw FAT walk's volume-relative folders belong.
    virtual void SetBaseFolder(const wchar_t* folder) { m_strBaseFolder = folder; }

protected:
    CString m_strBaseFolder;
};
