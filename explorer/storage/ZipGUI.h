// The ZIP commands of the panes with their user interface: extract, test, and add to an archive, each with
// its progress window and messages.
#pragma once
#include "explorer/storage/ZipAddPlan.h"
#include "explorer/storage/ZipFile.h"
#include "explorer/storage/ZipOptions.h"
#include "explorer/storage/ZipWriter.h"
#include "platform/classlib/CArray.h"

class CDlg_Progress;
class CDlg_DualProgress;

// Told of an archive the commands created.
using ZipCreatedNotify = void (*)(const CString& path);

class CZipGUI : public CUnzipCallback, public CZipProgressCallback {
public:
    // Publishes itself (GetZipGUI) until destroyed.
    CZipGUI();
    ~CZipGUI() override;
    CZipGUI(const CZipGUI&) = delete;
    CZipGUI& operator=(const CZipGUI&) = delete;

    // The options dialog and the created-file notice come from the layers above.
    void SetOptionsPrompt(ZipOptionsPrompt prompt) { m_prompt = prompt; }
    void SetCreatedNotify(ZipCreatedNotify notify) { m_notify = notify; }

    // Each command reads the archive of the path into a reader and tree of its own, kept until it ends: its
    // questions and progress window let the panes read the archive again meanwhile, which may replace the
    // trees they share. An entry is named by its path below the archive's root ("dir\\file.txt").
    void ExtractArchive(const wchar_t* archivePath, const wchar_t* target);
    void ExtractItem(const wchar_t* archivePath, const wchar_t* entryPath, const wchar_t* target);
    void TestArchive(const wchar_t* archivePath);
    void AddFileToArchive(const wchar_t* path);
    void AddFolderToArchive(const wchar_t* path);
    // Names relative to the folder.
    void AddSelectionToArchive(const CStringArray& names, const wchar_t* folder);

    void CloseProgress();
    // One box for each cause that kept entries out of the extraction, naming them all; then none is kept.
    void ReportSkipped();

    // CUnzipCallback
    void OnExtractBegin(ULONGLONG totalBytes, int count) override;
    void OnExtractEnd() override;
    void OnCannotCreate(const wchar_t* path) override;
    void OnFolderEntry(const wchar_t*) override {}
    void OnEntrySkipped(const wchar_t* name, ZipSkipReason reason) override;
    // Yes, No, Yes to all, No to all or Cancel; the "all" answers hold until the extraction ends.
    int OnReplaceFile(const wchar_t* path) override;
    int OnFileBegin(const wchar_t* name, DWORD size) override;
    int OnFileBytes(DWORD count) override;
    int OnFileEnd() override;
    void OnTestBegin(ULONGLONG totalBytes, int count) override;
    void OnTestEnd() override;
    int OnTestEntryBegin(const wchar_t* name, DWORD size) override { return OnFileBegin(name, size); }
    int OnTestBytes(DWORD count) override;
    int OnTestEntryEnd() override;
    // CZipProgressCallback
    BOOL OnBytesRead(DWORD count) override;

private:
    int GoOn() const;
    void OpenDual(const CString& from, const CString& to);
    BOOL AskOptions(ZIPOPTIONS& options, const CString& folder, const CString& name);
    // Checks the plan, asks before replacing, writes the archive to its work file and puts it in place.
    BOOL WriteArchive(const ZIPOPTIONS& options, CZipAddPlan& plan, BOOL oneFile, const CString& from);
    void ShowCounts();
    // A new run over this many bytes and items: nothing done yet.
    void StartCounts(ULONGLONG totalBytes, int totalItems);

    CDlg_Progress* m_pProgress = nullptr;
    CDlg_DualProgress* m_pDualProgress = nullptr;
    ULONGLONG m_nTotalBytes = 0;
    int m_nTotalItems = 0;
    DWORD m_nBytesDone = 0;
    int m_nItemsDone = 0;
    CString m_strCurrentName;
    DWORD m_nCurrentSize = 0;
    DWORD m_nCurrentDone = 0;
    int m_nReplaceAll = 0;  // IDYES or IDNO after "Yes to all" or "No to all" in this extraction
    CString m_skipped[eZipSkipArchive + 1];  // by cause: the entries kept out so far, one a line
    ZipOptionsPrompt m_prompt = nullptr;
    ZipCreatedNotify m_notify = nullptr;
};

CZipGUI* GetZipGUI();
