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
    ULONGLONG compressedSize = 0;
    ULONGLONG size = 0;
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

// Why an entry was left out while the others go on.
enum ZipSkipReason {
    eZipSkipOutside,     // its name leads outside the target or is longer than a path can hold
    eZipSkipBadName,     // its name is no file or folder name the device allows, or cleans to nothing
    eZipSkipNotCreated,  // its file or folder could not be made (a file or folder of the other kind holds a name)
    eZipSkipReadOnly,    // the user agreed to replace the target, but the target is read-only
    eZipSkipArchive,     // its target is the archive being extracted
};

// The archive's events to whoever runs an operation; results: non-zero goes on.
class CUnzipCallback {
public:
    virtual ~CUnzipCallback() = default;
    virtual void OnExtractBegin(ULONGLONG totalBytes, int count) = 0;
    virtual void OnExtractEnd() = 0;
    virtual void OnCannotCreate(const wchar_t* path) = 0;
    virtual void OnFolderEntry(const wchar_t* name) = 0;
    // An entry left out while the others go on; name is the entry's, for eZipSkipReadOnly the target's path.
    virtual void OnEntrySkipped(const wchar_t* name, ZipSkipReason reason) = 0;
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
    // Tells the user that a file does not read as a ZIP archive this program can open.
    static void ReportUnsupported();
    // Tells the user why the archive at path could not be opened: it is gone (moved, renamed or removed by
    // another program, or its folder was), or it does not read as an archive (ReportUnsupported).
    static void ReportNotOpened(const wchar_t* path);
    CZipFile();
    ~CZipFile() override;

    // Reads the directory and builds the entry tree. The tree is kept while the archive's size and write
    // time stay the same, so nodes the panes hold stay valid; a changed archive gets a new tree (the old one
    // is freed and GetGeneration grows).
    BOOL Open() override;
    // Open, except that an archive written a moment ago which does not read yet (another program may be
    // writing it) is tried again until it reads or has been left alone for a moment.
    BOOL OpenSettled();
    // TRUE while another program may still be writing the archive: its file was written a moment ago.
    BOOL IsBeingWritten() const;
    // TRUE for the first caller that would tell the user that the archive, as it is on disk now, cannot be
    // read: every pane showing it meets the change, and the user is told once.
    BOOL ClaimUnreadableNotice();
    // Closes the reader (the file is free for others) and keeps the tree.
    void Close() override;
    BOOL IsEmpty() const override { return m_nCount == 0; }
    int GetItemCount() const override { return m_nCount; }
    BOOL IsOpen() const override { return m_pReader != nullptr; }

    CZipNode* GetRoot() const { return m_pRoot; }
    // The node of a path below the root ("a\\b", "" for the root itself). With deepest, the walk stops at the
    // last folder found on the way; else a name not found gives null.
    CZipNode* FindNode(const CString& path, BOOL deepest) const;
    DWORD GetGeneration() const { return m_dwGeneration; }
    ULONGLONG GetTotalSize() const { return m_nTotalSize; }
    // The name of the entry the last test or extraction stopped at (of the archive when it could not be opened).
    const CString& GetFailedEntry() const { return m_strFailedEntry; }

    // TRUE when the archive cannot be opened or holds no entry.
    static BOOL IsEmptyArchive(const wchar_t* path);

    ZipTestResult Test(CUnzipCallback* callback);
    // Every entry below target (missing folders are created); non-zero unless a failure or the callback
    // stopped it. A new file is written in place and deleted when its entry fails or is stopped; an existing
    // one is replaced only after the callback's Yes, by a work file renamed over it when the entry is whole
    // with its CRC-32 right, so a damaged or stopped entry leaves it as it was; a read-only one is not
    // replaced. Entries that cannot be placed or made, encrypted ones and those of other methods are left
    // out with a message and the others go on (OnEntrySkipped); damaged data, a full disk or Cancel stop it.
    // Without a callback existing files are kept.
    int ExtractTo(CUnzipCallback* callback, const wchar_t* target);
    // One file node, or a folder node with everything below it, to its place below target; the entries
    // below a folder node that are no node of the tree are named as left out.
    int ExtractItemTo(CUnzipCallback* callback, CZipNode* node, const wchar_t* target);
    // The same for the entry of a path below the root, as the archive on disk holds it now; a message says
    // when it is no longer there.
    int ExtractPathTo(CUnzipCallback* callback, const wchar_t* entryPath, const wchar_t* target);

private:
    BOOL BuildTree();
    int ExtractNode(CUnzipCallback* callback, CCopyTargets& targets, CZipNode* node, const wchar_t* target);
    int ExtractEntry(CUnzipCallback* callback, CCopyTargets& targets, int index, const CString& relativePath,
                     const wchar_t* target);
    void MakeFolder(CUnzipCallback* callback, CCopyTargets& targets, const wchar_t* name, const CString& relativePath,
                    const wchar_t* target);
    // A refused entry's data: an encrypted entry or one of another method is named and left out (1), damaged
    // data stops the extraction (0).
    int RefuseData(DWORD code, const wchar_t* name);
    // The extraction path of a relative path below target, or empty when it would lie outside target.
    static CString TargetPath(const wchar_t* target, const CString& relativePath);
    void ReportEntryGone(const CString& name, CUnzipCallback* callback);
    void SkipEntry(CUnzipCallback* callback, const wchar_t* name, ZipSkipReason reason);
    BOOL ReadStamp(ULONGLONG& size, FILETIME& written) const;

    CZipNode* m_pRoot = nullptr;
    ZIPHANDLE* m_pReader = nullptr;
    int m_nCount = 0;
    ULONGLONG m_nTotalSize = 0;
    ULONGLONG m_nStampSize = 0;
    FILETIME m_stampTime{};
    DWORD m_dwGeneration = 0;
    BOOL m_bUnreadableTold = FALSE;
    ULONGLONG m_nToldSize = 0;
    FILETIME m_toldTime{};
    CString m_strFailedEntry;
    // Entries that are no node of the tree (names too long or not allowed): their names and why.
    struct Unplaced {
        CString name;
        ZipSkipReason reason;
    };
    std::vector<Unplaced> m_unplaced;
};
