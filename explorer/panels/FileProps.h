// The request the "General" property pages fill while a properties sheet is open and the file operations
// apply after it closed: attribute changes and a new name.
#pragma once
#include "platform/classlib/CString.h"

struct FILEPROPCHANGE {
    BOOL changeArchive;
    BOOL archive;
    BOOL changeSystem;
    BOOL system;
    BOOL changeHidden;
    BOOL hidden;
    BOOL changeReadOnly;
    BOOL readOnly;
    BOOL rename;
    CString newName;
};

// The one record of the program; all zero at start.
FILEPROPCHANGE& GetFilePropChange();

// TRUE when the record asks for any attribute to be set or cleared.
BOOL AsksForAttributeChange(const FILEPROPCHANGE& change);

// Sets or clears the attributes the record asks for and writes them only when they differ (`written`, when
// given, tells whether they were written); FALSE when they cannot be read or written.
BOOL ApplyAttributeChanges(const wchar_t* path, const FILEPROPCHANGE& change, BOOL* written = nullptr);
