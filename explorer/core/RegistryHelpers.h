// Raw registry functions: read, write (flushed), delete, create and enumerate under any root key. A write of
// the value the registry holds already is skipped.
#pragma once
#include "platform/classlib/CArray.h"

#include <vector>

class CRegEnumSink;

// One subkey or value handed to a CRegEnumSink; name and data are valid only during the call.
struct REGENUMITEM {
    HKEY hKey = nullptr;            // the key being enumerated
    const wchar_t* pszName = nullptr;
    BYTE bKind = 0;                 // 11 for a subkey, else the value type code
    const BYTE* pData = nullptr;
    DWORD dwSize = 0;
    CString strText;
    BOOL bUnnamed = FALSE;          // the key's unnamed value, named "<NO NAME>"
};

// The explorer's value type codes.
enum RegValueTypeCode : BYTE {
    eRegTypeOther = 0,
    eRegTypeDword = 1,
    eRegTypeDwordBigEndian = 2,
    eRegTypeBinary = 3,
    eRegTypeResourceList = 4,
    eRegTypeString = 5,
    eRegTypeExpandString = 6,
    eRegTypeMultiString = 7,
};
constexpr BYTE eItemRegKeyKind = 11;

BYTE RegTypeToCode(DWORD registryType);

// While one exists (on any thread), flushes wait: the registry is flushed once when the last one ends, and
// only when something was written meanwhile. For steps that write many values at once.
class CRegFlushBatch {
public:
    CRegFlushBatch();
    ~CRegFlushBatch();
    CRegFlushBatch(const CRegFlushBatch&) = delete;
    CRegFlushBatch& operator=(const CRegFlushBatch&) = delete;
};
// Test hook: flushes made since the program started.
int RegFlushCount();

// While one exists on a thread, the keys that thread opens to read values stay open and are opened once:
// reading a group of settings value by value would open and close the key for each (two more requests to
// Wine's server per value). A key found missing is remembered as missing (a first start reads every setting
// of a profile key that does not exist yet) until these helpers create a key. A key deletion through these
// helpers closes the kept keys, so a key deleted and made anew is read afresh; a key deleted, or one found
// missing and made, by other means while a batch runs reads as before until the batch ends. For steps that
// read many values at once; the last one to end closes the keys.
class CRegReadBatch {
public:
    CRegReadBatch();
    ~CRegReadBatch();
    CRegReadBatch(const CRegReadBatch&) = delete;
    CRegReadBatch& operator=(const CRegReadBatch&) = delete;
};
// Test hook: the keys the calling thread's read batch keeps open now.
int RegReadBatchKeyCount();

BOOL ReadRegDword(DWORD& value, const wchar_t* path, const wchar_t* name, HKEY root);
BOOL WriteRegDword(DWORD value, const wchar_t* path, const wchar_t* name, HKEY root);
BOOL ReadRegString(CString& value, const wchar_t* path, const wchar_t* name, HKEY root);
BOOL WriteRegString(const wchar_t* value, const wchar_t* path, const wchar_t* name, HKEY root);
BOOL ReadRegMultiString(CStringArray& values, const wchar_t* path, const wchar_t* name, HKEY root);
BOOL WriteRegMultiString(const CStringArray& values, const wchar_t* path, const wchar_t* name, HKEY root);
// REG_MULTI_SZ data of the strings: each with its terminator, then the list's final one.
std::vector<wchar_t> RegMultiStringData(const CStringArray& values);

// A value of any type and size, as stored; FALSE (with the registry's code as last error) when it cannot be read.
BOOL ReadRegValue(const wchar_t* path, const wchar_t* name, HKEY root, DWORD& type, std::vector<BYTE>& data);
// Writes the data with the type, creating the key when missing; flushed.
BOOL WriteRegValue(const wchar_t* path, const wchar_t* name, HKEY root, DWORD type, const void* data, DWORD size);
// Writes into the key only while it exists: FALSE with ERROR_FILE_NOT_FOUND when it is gone, which is never
// made again (an editor's OK after another program renamed or deleted the key).
BOOL WriteRegValueInKey(const wchar_t* path, const wchar_t* name, HKEY root, DWORD type, const void* data,
                        DWORD size);
BOOL RegValueExists(const wchar_t* path, const wchar_t* name, HKEY root);

// Failures of the writes, creations and deletions leave the registry's error code as the last error.
// 0 created, 1 existed already, 2 could not be created.
int CreateRegKey(const wchar_t* path, HKEY root);
// The key name made below the key at parentPath only while that key exists: as CreateRegKey, or 3 (last error
// ERROR_FILE_NOT_FOUND) when the key above is gone, which is never made again.
int CreateRegSubKey(const wchar_t* parentPath, const wchar_t* name, HKEY root);
BOOL DeleteRegKey(const wchar_t* parentPath, const wchar_t* subkey, HKEY root);
BOOL DeleteRegValue(const wchar_t* path, const wchar_t* name, HKEY root);
BOOL DeleteRegDefaultValue(const wchar_t* path, HKEY root);
// Number of subkeys, -1 when the key cannot be opened or queried.
int CountRegSubKeys(const wchar_t* path, HKEY root);

BOOL EnumRegSubKeys(HKEY key, CRegEnumSink* sink);
BOOL EnumRegValues(HKEY key, CRegEnumSink* sink);
BOOL EnumRegSubKeysAt(const wchar_t* path, HKEY root, CRegEnumSink* sink);
BOOL EnumRegValuesAt(const wchar_t* path, HKEY root, CRegEnumSink* sink);
