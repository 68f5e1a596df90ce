// The explorer's model of one ZIP archive: its entry tree, testing and extraction with a progress callback.
#pragma once
#include "explorer/storage/ZipFormat.h"
#include "platform/classlib/CString.h"

#include <vector>

class CCopyTargets;
class CZipFile;

// What a list row of the ZIP mode needs of one entry.
struct ZIPNODEINFO {
    int index = -1;  // -1: a folder known only from deeper names, or the list's ".." row
    CZipFile* owner = nullptr;
    CString name;
    DWORD folder = 0;  // 1 for directory entries and for nodes with children
    DWORD compressedSize = 0;
    DWORD size = 0;
    FILETIME time{};  // the entry's last write time (UTC)
    CString typeText;
    int icon = 0;
};

// One node of the entry tree; owns its children.
class CZipNode : public ZIPNODEINFO {
public:
    CZipNode() = default;
    ~CZipNode();
    CZipNode(const CZipNode&) = delete;
    CZipNode& operator=(const CZipNode&) = delete;

    // The node's path below the archive's root, components joined by "\" ("" for the root).
    CString GetPath() const;

    CZipNode* parent = nullptr;
    std::vector<CZipNode*> children;
};

// The archive's events to whoever runs an operation; results: non-zero goes on.
class CUnzipCallback {
public:
    virtual ~CUnzipCallback() = default;
    virtual void OnExtractBegin(ULONGLONG totalBytes, int count) = 0;
    virtual void OnExtractEnd() = 0;
    virtual void OnCannotCreate(const wchar_t* path) = 0;
    virtual void OnFolderEntry(const wchar_t* name) = 0;
    // An entry left out while the others go on: its name would lead outside the target or is longer than a
    // path can hold.
    virtual void OnEntrySkipped(const wchar_t* name) = 0;
    // The entry's target file exists: IDYES replaces it once the entry is whole, IDNO keeps it and goes on to
    // the next entry, anything else stops.
    virtual int OnReplaceFile(const wchar_t* path) = 0;
    virtual int OnFileBegin(const wchar_t* name, DWORD size) = 0;
    virtual int OnFileBytes(DWORD count) = 0;
    // 0 drops the entry just read; the target stays as it was.
    virtual int OnFileEnd() = 0;
    virtual void OnTestBegin(ULONGLONG totalBytes, int count) = 0;
    virtual void OnTestEnd() = 0;
    virtual int OnTestEntryBegin(const wchar_t* name, DWORD size) = 0;
    virtual int OnTestBytes(DWORD count) = 0;
    virtual int OnTestEntryEnd() = 0;
};

// The archive interface the panes and commands hold.
class CZipFileBase {
public:
    virtual ~CZipFileBase() = default;
    virtual void SetPath(const wchar_t* path) { m_strPath = path; }
    virtual void SetPassword(const wchar_t* password) { m_strPassword = password; }
    virtual BOOL Open() = 0;
    virtual void Close() = 0;
    virtual BOOL IsEmpty() const = 0;
    virtual int GetItemCount() const = 0;
    virtual BOOL IsOpen() const = 0;

    const CString& GetPath() const { return m_strPath; }

protected:
    CString m_strPath, m_strPassword;
};

enum ZipTestResult { eZipTestDamaged = 0, eZipTestPassed = 1, eZipTestCancelled = 2 };

class CZipFile : public CZipFileBase {
public:
    CZipFile();
    ~CZipFile() override;

    // Reads the directory and builds the entry tree. The tree is kept while the archive's size and write
    // time stay the same, so nodes the panes hold stay valid; a changed archive gets a new tree (the old one
    // is freed and GetGeneration grows).
    BOOL Open() override;
    // Closes the reader (the file is free for others) and keeps the tree.
    void Close() override;
    BOOL IsEmpty() const override { return m_nCount == 0; }
    int GetItemCount() const override { return m_nCount; }
    BOOL IsOpen() const override { return m_pReader != nullptr; }

    CZipNode* GetRoot() const { return m_pRoot; }
    DWORD GetGeneration() const { return m_dwGeneration; }
    ULONGLONG GetTotalSize() const { return m_nTotalSize; }
    // The name of the entry the last test or extraction stopped at.
    const CString& GetFailedEntry() const { return m_strFailedEntry; }

    // TRUE when the archive cannot be opened or holds no entry.
    static BOOL IsEmptyArchive(const wchar_t* path);

    ZipTestResult Test(CUnzipCallback* callback);
    // Every entry below target (missing folders are created); non-zero unless a failure or the callback
    // stopped it. A new file is written in place and deleted when its entry fails or is stopped; an existing
    // one is replaced only after the callback's Yes, by a work file renamed over it when the entry is whole
    // with its CRC-32 right, so a damaged or stopped entry leaves it as it was. Entries that cannot be placed
    // are skipped (OnEntrySkipped); without a callback existing files are kept.
    int ExtractTo(CUnzipCallback* callback, const wchar_t* target);
    // One file node, or a folder node with everything below it, to its place below target.
    int ExtractItemTo(CUnzipCallback* callback, CZipNode* node, const wchar_t* target);

private:
    BOOL BuildTree();
    int ExtractNode(CUnzipCallback* callback, CCopyTargets& targets, CZipNode* node, const wchar_t* target);
    int ExtractEntry(CUnzipCallback* callback, CCopyTargets& targets, int index, const CString& relativePath,
                     const wchar_t* target);
    BOOL MakeFolder(CUnzipCallback* callback, CCopyTargets& targets, const CString& relativePath, const wchar_t* target);
    // The extraction path of a relative path below target, or empty when it would lie outside target.
    static CString TargetPath(const wchar_t* target, const CString& relativePath);
    void ReportUnsupported();
    void SkipEntry(CUnzipCallback* callback, const wchar_t* name);
    BOOL ReadStamp(ULONGLONG& size, FILETIME& written) const;

    CZipNode* m_pRoot = nullptr;
    ZIPHANDLE* m_pReader = nullptr;
    int m_nCount = 0;
    ULONGLONG m_nTotalSize = 0;
    ULONGLONG m_nStampSize = 0;
    FILETIME m_stampTime{};
    DWORD m_dwGeneration = 0;
    CString m_strFailedEntry;
};
