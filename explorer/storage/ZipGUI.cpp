// The ZIP commands with their progress windows and messages.
#include "explorer/storage/ZipGUI.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/DualProgressDialog.h"
#include "explorer/core/ProgressDialog.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/ResourceString.h"
#include "explorer/resources/FileOpsIds.h"
#include "explorer/resources/ZipIds.h"
#include "explorer/storage/StorageErrors.h"
#include "explorer/storage/WorkFile.h"
#include "explorer/storage/ZipArchiveCache.h"
#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DeviceFind.h"
#include "platform/device/DevicePaths.h"

namespace {

// Runs the extract, test and add commands of ZIP archives and shows their progress. Extracting and
// testing hand the work to a CZipFile, which calls back into the same CZipGUI; adding builds a
// CZipAddPlan that WriteArchive passes to the ZIP writer, which reports through OnBytesRead. The
// callbacks share the counters and the two window pointers, so a Begin callback or StartCounts has
// to reset the counters before bytes are reported. GoOn carries a Cancel back to the worker as the
// callbacks' return value. The object last constructed is the one GetZipGUI returns.
CZipGUI* g_zipGUI = nullptr;

// Level item data of the options dialog to the writer's level: "None" (1) stores.
int WriterLevel(DWORD level)
{
    // Level 1 must be caught before the range test, which would turn it into 4. So 1 gives 0, 6
    // stays 6, and 0 or 12 falls back to 4, the default of ZIPOPTIONS.
    if (level == 1) return 0;
    return level >= 2 && level <= 9 ? (int)level : 4;
}

// Zero takes the plural, which OnTestBegin relies on for its first status.
CString WordFor(int count) { return LoadResourceString(count == 1 ? IDS_ZIP_WORD_FILE : IDS_ZIP_WORD_FILES); }

// The reason fills a second place in the text; of the calls here just the one for
// IDS_ZIP_WRITE_FAILED passes it.
void ErrorBox(UINT textId, const wchar_t* argument, const CString& subtitle, const wchar_t* reason = nullptr)
{
    CString text;
    FormatResourceString(text, textId, argument, reason);
    MsgBoxError(text, LoadResourceString(IDS_ZIP_CREATING), subtitle, 0);
}

}  // namespace

CZipGUI::CZipGUI() { g_zipGUI = this; }

CZipGUI::~CZipGUI()
{
    CloseProgress();
    // A CZipGUI constructed later has taken over the pointer, and must stay published when the
    // earlier one goes.
    if (g_zipGUI == this) g_zipGUI = nullptr;
}

CZipGUI* GetZipGUI() { return g_zipGUI; }

// May be called at any time and repeatedly: the pointers are null once the windows are gone, and
// the callbacks test them before drawing.
void CZipGUI::CloseProgress()
{
    if (m_pProgress) {
        m_pProgress->DestroyWindow();
        delete m_pProgress;
        m_pProgress = nullptr;
    }
    if (m_pDualProgress) {
        m_pDualProgress->DestroyWindow();
        delete m_pDualProgress;
        m_pDualProgress = nullptr;
    }
}

// Without a window the answer is 1, go on. A Cancel is therefore lost once CloseProgress has run
// and has to be asked for before it.
int CZipGUI::GoOn() const
{
    if (m_pDualProgress) return m_pDualProgress->GoOn();
    if (m_pProgress) return m_pProgress->GoOn();
    return 1;
}

void CZipGUI::OpenDual(const CString& from, const CString& to)
{
    // Closing first keeps at most one progress window alive, which GoOn and OnBytesRead count on
    // when they pick one.
    CloseProgress();
    m_pDualProgress = new CDlg_DualProgress;
    m_pDualProgress->SetIcon(IDI_ZIP_HEADER, IDI_ZIP_HEADER_HIRES);
    m_pDualProgress->Show();
    m_pDualProgress->SetFrom(from);
    m_pDualProgress->SetTo(to);
    m_pDualProgress->EnableCancel(TRUE);
}

// The texts, ranges and positions are set by OnExtractBegin and the file callbacks while ExtractTo
// runs. The last CloseProgress has nothing left to do if OnExtractEnd already closed the window.
void CZipGUI::ExtractArchive(const wchar_t* archivePath, const wchar_t* target)
{
    CZipFile archive;
    archive.SetPath(archivePath);
    OpenDual(archivePath, target);
    archive.ExtractTo(this, target);
    CloseProgress();
}

void CZipGUI::ExtractItem(const wchar_t* archivePath, const wchar_t* entryPath, const wchar_t* target)
{
    CZipFile archive;
    archive.SetPath(archivePath);
    OpenDual(archivePath, target);
    archive.ExtractPathTo(this, entryPath, target);
    CloseProgress();
}

void CZipGUI::TestArchive(const wchar_t* archivePath)
{
    CZipFile archive;
    archive.SetPath(archivePath);
    CString name = ZipNameOf(archivePath), subtitle;
    FormatResourceString(subtitle, IDS_ZIP_ARCHIVE_NAME, name.GetString());
    OpenDual(name, L"(null)");
    m_pDualProgress->SetTitle(LoadResourceString(IDS_ZIP_TESTING));
    m_pDualProgress->SetSubtitle(subtitle);
    ZipTestResult result = archive.Test(this);
    // The window goes before the result box opens. A result other than passed or damaged ends the
    // command without a box.
    CloseProgress();
    if (result == eZipTestPassed) {
        MsgBoxSuccess(LoadResourceString(IDS_ZIP_NO_ERRORS), LoadResourceString(IDS_ZIP_TEST_FINISHED), subtitle, 0);
    } else if (result == eZipTestDamaged) {
        CString text;
        FormatResourceString(text, IDS_ZIP_CORRUPTED, archive.GetFailedEntry().GetString());
        MsgBoxError(text, LoadResourceString(IDS_ZIP_TESTING), subtitle, 0);
    }
}

BOOL CZipGUI::AskOptions(ZIPOPTIONS& options, const CString& folder, const CString& name)
{
    // Starting from a fresh record gives the dialog the defaults, such as level 4, and nothing
    // from an earlier command. Without a prompt set the answer is FALSE, the same as a cancelled
    // dialog.
    options = ZIPOPTIONS();
    options.folder = folder;
    options.name = name;
    return m_prompt && m_prompt(options);
}

void CZipGUI::AddFileToArchive(const wchar_t* path)
{
    CString name = ZipNameOf(path), folder = ZipFolderOf(path);
    WIN32_FILE_ATTRIBUTE_DATA data;
    // The attributes are read just to see that the file is there; if not, the command ends
    // silently before the dialog is shown.
    if (!GetFileAttributesExW(CeHostPath(path).c_str(), GetFileExInfoStandard, &data)) return;
    ZIPOPTIONS options;
    if (!AskOptions(options, folder, ProposeArchiveName(name, FALSE))) return;
    CZipAddPlan plan(ZipJoinPath(options.folder, options.name));
    plan.AddFile(name, path);
    // TRUE picks the window with a single bar, since one file needs no total beside its own
    // progress.
    WriteArchive(options, plan, TRUE, folder);
}

void CZipGUI::AddFolderToArchive(const wchar_t* path)
{
    CString name = ZipNameOf(path), parent = ZipFolderOf(path);
    ZIPOPTIONS options;
    // The archive is proposed next to the folder, in its parent, and not inside it, where it would
    // become part of what it packs.
    if (!AskOptions(options, parent, ProposeArchiveName(name, TRUE))) return;
    CZipAddPlan plan(ZipJoinPath(options.folder, options.name));
    plan.AddFolder(path, L"");
    WriteArchive(options, plan, FALSE, parent);
}

void CZipGUI::AddSelectionToArchive(const CStringArray& names, const wchar_t* folder)
{
    if (names.GetSize() == 0) return;
    // A single item goes through the command for its kind, so it gets that command's name
    // proposal, and a file its single-bar window.
    if (names.GetSize() == 1) {
        CString path = ZipJoinPath(folder, names[0]);
        DWORD attributes = CeGetFileAttributes(path);
        if (attributes == INVALID_FILE_ATTRIBUTES) return;
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            AddFolderToArchive(path);
        else
            AddFileToArchive(path);
        return;
    }
    // At the root the folder has no name: the first item names the archive.
    CString folderName = ZipNameOf(folder);
    DWORD firstAttributes = CeGetFileAttributes(ZipJoinPath(folder, names[0]));
    // INVALID_FILE_ATTRIBUTES has all bits set and would pass for a folder without the first test.
    BOOL firstIsFolder = firstAttributes != INVALID_FILE_ATTRIBUTES && (firstAttributes & FILE_ATTRIBUTE_DIRECTORY);
    // Several items from \Docs are proposed as Docs.zip, whatever their own names are.
    CString proposal = folderName.IsEmpty() || folderName == L"\\" ? ProposeArchiveName(names[0], firstIsFolder)
                                                                    : folderName + L".zip";
    ZIPOPTIONS options;
    if (!AskOptions(options, folder, proposal)) return;
    CZipAddPlan plan(ZipJoinPath(options.folder, options.name));
    // Folders go into the plan first, then files, each group in the order of the selection: b.txt,
    // Pics, a.txt becomes Pics, b.txt, a.txt. An item that has vanished since it was selected is
    // left out.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < names.GetSize(); ++i) {
            CString path = ZipJoinPath(folder, names[i]);
            DWORD attributes = CeGetFileAttributes(path);
            if (attributes == INVALID_FILE_ATTRIBUTES) continue;
            BOOL isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            if (pass == 0 && isFolder) plan.AddFolder(path, L"");
            if (pass == 1 && !isFolder) plan.AddFile(names[i], path);
        }
    }
    WriteArchive(options, plan, FALSE, folder);
}

// Returns TRUE only once the finished archive stands at its final path. Until that move an
// existing archive of the same name is not touched, so a failure or Cancel leaves it as it was.
BOOL CZipGUI::WriteArchive(const ZIPOPTIONS& options, CZipAddPlan& plan, BOOL oneFile, const CString& from)
{
    CString archivePath = ZipJoinPath(options.folder, options.name), subtitle;
    FormatResourceString(subtitle, IDS_ZIP_ARCHIVE, options.name.GetString());
    switch (plan.Check()) {
    case eZipPlanIntoItself:
        ErrorBox(IDS_ZIP_INTO_ITSELF, archivePath, subtitle);
        return FALSE;
    case eZipPlanTooMany:
        ErrorBox(IDS_ZIP_TOO_MANY, archivePath, subtitle);
        return FALSE;
    case eZipPlanTooLarge:
        ErrorBox(IDS_ZIP_TOO_LARGE, archivePath, subtitle);
        return FALSE;
    case eZipPlanNameTooLong: {
        // The box holds four lines of the name, broken where they are full (a long name has no spaces to break
        // at): its start and its end, where the file's own name is.
        CString name = plan.GetLongName(), shown;
        // 28 + 3 + 81 characters make 112, exactly four lines of 28 for the loop below.
        name = name.Left(28) + L"..." + name.Right(81);
        for (int at = 0; at < name.GetLength(); at += 28) shown += (at ? L"\r\n" : L"") + name.Mid(at, 28);
        ErrorBox(IDS_ZIP_NAME_TOO_LONG, shown, subtitle);
        return FALSE;
    }
    case eZipPlanOk:
        break;
    }
    if (CeGetFileAttributes(archivePath) != INVALID_FILE_ATTRIBUTES) {
        CString text;
        FormatResourceString(text, IDS_ZIP_REPLACE, archivePath.GetString());
        if (MsgBoxWarningYesNo(text, LoadResourceString(IDS_ZIP_CREATING), LoadResourceString(IDS_ZIP_REPLACE_SUB),
                               0) != IDYES)
            return FALSE;
    }
    // A fresh name in the archive's folder: nothing else's file is truncated, or deleted on failure.
    CString workPath = CreateFreshFile(options.folder);
    ZIPHANDLE* writer = workPath.IsEmpty() ? nullptr : ZipWriterCreate(workPath, nullptr);
    if (!writer) {
        // The work file may exist although the writer could not be created on it; it must not stay
        // behind.
        if (!workPath.IsEmpty()) CeDeleteFile(workPath);
        ErrorBox(IDS_ZIP_CREATE_ERROR, archivePath, subtitle);
        return FALSE;
    }
    ZipWriterSetLevel(writer, WriterLevel(options.level));
    ZipWriterSetProgress(writer, this);

    CloseProgress();
    // The counts must be set before the windows are filled: the ranges and the first status are
    // taken from them.
    StartCounts(plan.GetTotalBytes(), plan.GetFileCount());
    if (oneFile) {
        m_pProgress = new CDlg_Progress;
        m_pProgress->SetLabels(LoadResourceString(IDS_ZIP_PRG_FILE), LoadResourceString(IDS_ZIP_PRG_FROM),
                               LoadResourceString(IDS_ZIP_PRG_SIZE));
        m_pProgress->SetIcon(IDI_ZIP_HEADER, IDI_ZIP_HEADER_HIRES);
        m_pProgress->Show();
        m_pProgress->SetTitle(LoadResourceString(IDS_ZIP_CREATING));
        m_pProgress->SetSubtitle(subtitle);
        m_pProgress->SetRange((DWORD)m_nTotalBytes);
        m_pProgress->SetPos(0);
        // Needs a plan with at least one item; AddFileToArchive, which passes TRUE, puts its file
        // in first.
        m_pProgress->SetFile(plan.GetItems()[0].entryName);
        m_pProgress->SetFrom(from);
        CString status;
        FormatResourceString(status, IDS_ZIP_COMPRESSED_BYTES, 0, (DWORD)m_nTotalBytes);
        m_pProgress->SetStatus(status);
    } else {
        OpenDual(from, options.name);
        m_pDualProgress->SetTitle(LoadResourceString(IDS_ZIP_CREATING));
        m_pDualProgress->SetSubtitle(subtitle);
        m_pDualProgress->SetTotalRange((DWORD)m_nTotalBytes);
        m_pDualProgress->SetTotalPos(0);
        ShowCounts();
    }

    // failure is the first entry's code that was not eZipOk; writeError is the system's reason,
    // kept apart because it picks the message at the end.
    DWORD failure = eZipOk, writeError = 0;
    CString failedItem;
    for (const ZipPlanItem& item : plan.GetItems()) {
        // A Cancel is seen before every entry, an empty file's too.
        if (!GoOn()) break;
        // An item without a source is a folder: it is written by name alone and does not count as
        // a file done.
        if (item.source.IsEmpty()) {
            failure = ZipWriterAddFolder(writer, item.entryName);
        } else {
            if (m_pDualProgress) {
                // The writer reports just bytes, not the start of a file, so the item's count is
                // reset here and not in OnFileBegin.
                m_nCurrentDone = 0;
                m_pDualProgress->SetItemRange((DWORD)item.size);
                m_pDualProgress->SetItemPos(0);
                m_pDualProgress->SetFile(ZipNameOf(item.source));
                m_pDualProgress->SetFrom(ZipFolderOf(item.source));
            }
            failure = ZipWriterAddFile(writer, item.entryName, item.source, &item.facts);
            if (failure == eZipOk && m_pDualProgress) {
                ++m_nItemsDone;
                ShowCounts();
            }
        }
        if (failure != eZipOk) {
            // A folder entry has no source path, so the message names it as it stands in the
            // archive.
            failedItem = item.source.IsEmpty() ? item.entryName : item.source;
            if (failure == eZipWriteFailed) writeError = ZipWriterGetWriteError();
            break;
        }
    }
    // Read before CloseProgress, after which GoOn would answer 1 and a cancelled archive would be
    // put in place.
    BOOL cancelled = !GoOn();
    // Closing comes before the move or the deletion of the work file, and can fail by itself even
    // when all entries went in. A write error from an entry is kept over one from closing.
    DWORD closed = ZipWriterClose(writer);
    if (closed == eZipWriteFailed && !writeError) writeError = ZipWriterGetWriteError();
    CloseProgress();
    if (failure == eZipOk && closed == eZipOk && !cancelled) {
        // The cache's reader of an archive being replaced lets go of it first.
        if (CZipArchiveCache* cache = GetZipArchiveCache()) cache->CloseArchive(archivePath);
        if (CeMoveFile(workPath, archivePath, MOVEFILE_REPLACE_EXISTING)) {
            // The notice is sent when the archive can already be found at its path.
            if (m_notify) m_notify(archivePath);
            return TRUE;
        }
        // Taken at once, before the deletion below can change the last error. It leads to the
        // IDS_ZIP_WRITE_FAILED box, although failure and closed are both eZipOk here.
        writeError = GetLastError();
        failedItem = archivePath;
    }
    // Failed entries, a failed close, a Cancel and a failed move all end here. A Cancel is logged
    // too, but shows no box.
    CeDeleteFile(workPath);
    LogError(L"Add to zip file %s failed (0x%x, 0x%x): %s", archivePath.GetString(), failure, closed,
             failedItem.GetString());
    if (!cancelled && writeError) {
        // Why the archive could not be written (a full card: "Disk full").
        ErrorBox(IDS_ZIP_WRITE_FAILED, archivePath, subtitle, FormatErrorText(writeError));
    } else if (!cancelled) {
        // Too many entries or too much data concerns the whole archive, so those texts name the
        // archive; the general one names the item that failed.
        UINT textId = failure == eZipTooManyEntries ? IDS_ZIP_TOO_MANY
                    : failure == eZipTooLarge       ? IDS_ZIP_TOO_LARGE
                                                    : IDS_ZIP_ADD_FAILED;
        ErrorBox(textId, textId == IDS_ZIP_ADD_FAILED ? failedItem.GetString() : archivePath.GetString(), subtitle);
    }
    return FALSE;
}

// Needs the dual window open. The word follows the files done, not the total: 1 of 12 takes the
// singular.
void CZipGUI::ShowCounts()
{
    CString status;
    FormatResourceString(status, IDS_ZIP_COMPRESSED_COUNT, m_nItemsDone, WordFor(m_nItemsDone).GetString(),
                         m_nTotalItems);
    m_pDualProgress->SetTotalStatus(status);
}

void CZipGUI::StartCounts(ULONGLONG totalBytes, int totalItems)
{
    m_nTotalBytes = totalBytes;
    m_nTotalItems = totalItems;
    m_nBytesDone = 0;
    m_nItemsDone = 0;
    m_nCurrentDone = 0;
}

void CZipGUI::OnExtractBegin(ULONGLONG totalBytes, int count)
{
    StartCounts(totalBytes, count);
    // An "all" answer from an earlier extraction would otherwise replace or keep files in this one
    // without asking.
    m_nReplaceAll = 0;
    for (CString& names : m_skipped) names.Empty();
    if (!m_pDualProgress) return;
    m_pDualProgress->SetTitle(LoadResourceString(IDS_ZIP_EXTRACTING));
    m_pDualProgress->SetSubtitle(LoadResourceString(IDS_ZIP_EXTRACTING_SUB));
    m_pDualProgress->SetTotalRange((DWORD)totalBytes);
    m_pDualProgress->SetTotalPos(0);
    CString status;
    FormatResourceString(status, IDS_ZIP_EXTRACTED_TOTAL, 0, (DWORD)totalBytes);
    m_pDualProgress->SetTotalStatus(status);
}

void CZipGUI::OnExtractEnd()
{
    // The skipped entries are told after the progress window is gone.
    CloseProgress();
    ReportSkipped();
}

void CZipGUI::ReportSkipped()
{
    // Indexed by ZipSkipReason like m_skipped, so the order must follow that enum. 0 marks a cause
    // without a box here.
    const UINT texts[] = {IDS_ZIP_SKIPPED, IDS_ZIP_BAD_NAME, IDS_ZIP_NOT_CREATED, 0, IDS_ZIP_IS_ARCHIVE};
    for (int reason = 0; reason <= eZipSkipArchive; ++reason) {
        if (m_skipped[reason].IsEmpty() || !texts[reason]) continue;
        CString text;
        FormatResourceString(text, texts[reason], (const wchar_t*)m_skipped[reason]);
        // The text already holds the names; emptying the list before the box opens keeps a second
        // call from telling them again.
        m_skipped[reason].Empty();
        MsgBoxError(text, LoadResourceString(IDS_ZIP_EXTRACTING), LoadResourceString(IDS_ZIP_EXTRACTING_SUB), 0);
    }
}

void CZipGUI::OnCannotCreate(const wchar_t* path)
{
    CString text;
    FormatResourceString(text, IDS_ZIP_FILE_ERROR, path);
    MsgBoxError(text, LoadResourceString(IDS_ZIP_EXTRACTING), LoadResourceString(IDS_ZIP_EXTRACTING_SUB), 0);
}

void CZipGUI::OnEntrySkipped(const wchar_t* name, ZipSkipReason reason)
{
    // A read-only target is refused with the copy's box, named in its subtitle.
    if (reason == eZipSkipReadOnly) {
        MsgBoxError(LoadResourceString(IDS_FO_CREATE_TARGET), LoadResourceString(IDS_FO_ERROR), name, 0);
        return;
    }
    // Told once for each cause when the extraction ends: one file in the way of a folder's 40 entries gave 40
    // boxes before Cancel could be reached.
    CString& names = m_skipped[reason];
    // The break goes before a name, not after it, so the list ends without an empty line.
    if (!names.IsEmpty()) names += L"\r\n";
    names += name;
}

int CZipGUI::OnReplaceFile(const wchar_t* path)
{
    // 0 means no "all" answer was given yet; IDYES and IDNO are both nonzero.
    if (m_nReplaceAll) return m_nReplaceAll;
    CString text;
    FormatResourceString(text, IDS_ZIP_REPLACE_FILE, path);
    int answer =
        MsgBoxWarningYesNoAll(text, LoadResourceString(IDS_ZIP_EXTRACTING), LoadResourceString(IDS_ZIP_REPLACE_FILE_SUB));
    // The caller gets plain IDYES or IDNO, never an "all" code. After "Yes to all" on the first
    // file, the second returns IDYES without a box. Cancel is passed on and not remembered.
    if (answer == IDYESTOALL) m_nReplaceAll = answer = IDYES;
    if (answer == IDNOTOALL) m_nReplaceAll = answer = IDNO;
    return answer;
}

// Serves tests as well, through OnTestEntryBegin. The total counts run on; just the item's count
// starts again.
int CZipGUI::OnFileBegin(const wchar_t* name, DWORD size)
{
    m_strCurrentName = name;
    m_nCurrentSize = size;
    m_nCurrentDone = 0;
    if (m_pDualProgress) {
        m_pDualProgress->SetItemRange(size);
        m_pDualProgress->SetItemPos(0);
        m_pDualProgress->SetFile(name);
    }
    return GoOn();
}

// The count is the size of this chunk, not a running total: chunks of 65,536 and 34,464 bytes
// bring the item to 65,536 and then 100,000.
int CZipGUI::OnFileBytes(DWORD count)
{
    m_nCurrentDone += count;
    m_nBytesDone += count;
    if (m_pDualProgress) {
        m_pDualProgress->SetTotalPos(m_nBytesDone);
        m_pDualProgress->SetItemPos(m_nCurrentDone);
        CString status;
        FormatResourceString(status, IDS_ZIP_EXTRACTED_TOTAL, m_nBytesDone, (DWORD)m_nTotalBytes);
        m_pDualProgress->SetTotalStatus(status);
        FormatResourceString(status, IDS_ZIP_EXTRACTED_FILE, m_nCurrentDone, m_nCurrentSize);
        m_pDualProgress->SetItemStatus(status);
    }
    return GoOn();
}

int CZipGUI::OnFileEnd()
{
    // Logged before the count goes up, so the first file is logged as 0.
    LogNotice(L"CZipGUI::unzip_FileEnd(): %d", m_nItemsDone);
    ++m_nItemsDone;
    return GoOn();
}

void CZipGUI::OnTestBegin(ULONGLONG totalBytes, int count)
{
    StartCounts(totalBytes, count);
    if (!m_pDualProgress) return;
    CString status;
    FormatResourceString(status, IDS_ZIP_TESTED_COUNT, 0, WordFor(0).GetString(), count);
    m_pDualProgress->SetTotalStatus(status);
    // The total bar of a test counts entries, not bytes as in an extraction; OnTestEntryEnd moves
    // it by one.
    m_pDualProgress->SetTotalRange((DWORD)count);
    m_pDualProgress->SetTotalPos(0);
    m_pDualProgress->EnableCancel(TRUE);
}

void CZipGUI::OnTestEnd() { CloseProgress(); }

int CZipGUI::OnTestBytes(DWORD count)
{
    m_nCurrentDone += count;
    m_nBytesDone += count;
    if (m_pDualProgress) {
        // Bytes move just the item's bar here; the total bar waits for the entry's end.
        m_pDualProgress->SetItemPos(m_nCurrentDone);
        CString status;
        FormatResourceString(status, IDS_ZIP_TESTED_BYTES, m_nCurrentDone, m_nCurrentSize);
        m_pDualProgress->SetItemStatus(status);
    }
    return GoOn();
}

int CZipGUI::OnTestEntryEnd()
{
    ++m_nItemsDone;
    if (m_pDualProgress) {
        m_pDualProgress->SetTotalPos((DWORD)m_nItemsDone);
        CString status;
        FormatResourceString(status, IDS_ZIP_TESTED_COUNT, m_nItemsDone, WordFor(m_nItemsDone).GetString(),
                             m_nTotalItems);
        m_pDualProgress->SetTotalStatus(status);
    }
    return GoOn();
}

BOOL CZipGUI::OnBytesRead(DWORD count)
{
    m_nCurrentDone += count;
    m_nBytesDone += count;
    CString status;
    FormatResourceString(status, IDS_ZIP_COMPRESSED_BYTES, m_nBytesDone, (DWORD)m_nTotalBytes);
    if (m_pProgress) {
        m_pProgress->SetStatus(status);
        m_pProgress->SetPos(m_nBytesDone);
    } else if (m_pDualProgress) {
        m_pDualProgress->SetTotalPos(m_nBytesDone);
        // The byte count of the whole archive goes on the item's status line, because the total's
        // line holds the file count from ShowCounts.
        m_pDualProgress->SetItemStatus(status);
        m_pDualProgress->SetItemPos(m_nCurrentDone);
    }
    // A cancel stops the entry being read; the archive is then not made.
    return GoOn();
}
