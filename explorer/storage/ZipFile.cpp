// The archive model: the entry tree built from the directory, testing and extracting entries.
#include "explorer/storage/ZipFile.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/ProductInfo.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/WaitCursor.h"
#include "explorer/resources/ZipIds.h"
#include "explorer/storage/CopyTargets.h"
#include "explorer/storage/ZipAddPlan.h"
#include "explorer/storage/TargetFile.h"
#include "explorer/storage/ZipEntryText.h"
#include "explorer/storage/ZipReader.h"
#include "explorer/storage/ZipTransfer.h"
#include "platform/wince/DeviceFind.h"
#include "platform/device/DevicePaths.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace {

// How long after its last write an archive that does not read may still be being written by another program.
constexpr DWORD kWriteSettleMs = 1500;

// Turns an entry name such as "a/b/" into the tree's form "a\b". A name of separators alone
// becomes empty, which TargetPath refuses.
CString Slashed(const wchar_t* name)
{
    CString path(name);
    path.Replace(L"/", L"\\");
    while (!path.IsEmpty() && path[path.GetLength() - 1] == L'\\') path = path.Left(path.GetLength() - 1);
    return path;
}

// A node's child of one name: the key holds the component alone, so a deep name costs its length once, not
// the length of every folder path above it.
struct ChildKey {
    // The parent's address stands for the whole path above, since BuildTree makes one node for
    // each folder.
    const CZipNode* parent;
    std::wstring name;
    bool operator==(const ChildKey& other) const { return parent == other.parent && name == other.name; }
};

struct ChildKeyHash {
    size_t operator()(const ChildKey& key) const
    {
        // Mixing in the parent spreads equal names from different folders, such as a "readme.txt"
        // in each, over the table.
        return std::hash<std::wstring>()(key.name) ^ (std::hash<const void*>()(key.parent) * 31);
    }
};

}  // namespace

// A node owns its children, so deleting the root frees the whole tree, and any pointer into it is
// then dead.
CZipNode::~CZipNode()
{
    for (CZipNode* child : children) delete child;
}

// The root has no parent and gives an empty path, so its children get no leading backslash:
// "Docs", then "Docs\a.txt".
CString CZipNode::GetPath() const
{
    if (!parent) return CString();
    CString above = parent->GetPath();
    return above.IsEmpty() ? name : above + L"\\" + name;
}

CZipFile::CZipFile() = default;

CZipFile::~CZipFile()
{
    Close();
    delete m_pRoot;
}

// On FALSE the outputs are left untouched, which is why the callers set them to zero first.
BOOL CZipFile::ReadStamp(ULONGLONG& size, FILETIME& written) const
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(CeHostPath(m_strPath.GetString()).c_str(), GetFileExInfoStandard, &data)) return FALSE;
    size = (ULONGLONG)data.nFileSizeHigh << 32 | data.nFileSizeLow;
    written = data.ftLastWriteTime;
    return TRUE;
}

// Replaces any reader already open. TRUE means that both a reader and a tree are there; after a
// failure there is no reader, but an older tree is kept because BuildTree replaces it only on
// success.
BOOL CZipFile::Open()
{
    if (m_strPath.IsEmpty()) return FALSE;
    PushWaitCursor();
    if (m_pReader) {
        ZipReaderClose(m_pReader);
        m_pReader = nullptr;
    }
    std::string password;
    if (!m_strPassword.IsEmpty()) {
        // The length -1 makes the count include the terminating null, so the string is sized for
        // it as well.
        int bytes = WideCharToMultiByte(CP_ACP, 0, m_strPassword, -1, nullptr, 0, nullptr, nullptr);
        password.resize(bytes > 0 ? bytes : 1);
        WideCharToMultiByte(CP_ACP, 0, m_strPassword, -1, &password[0], bytes, nullptr, nullptr);
    }
    m_pReader = ZipReaderOpen(m_strPath, password.empty() ? nullptr : password.c_str());
    BOOL built = m_pReader && BuildTree();
    // Once the archive has opened, a later failure may be told to the user again.
    if (built) m_bUnreadableTold = FALSE;
    if (!built && m_pReader) {
        ZipReaderClose(m_pReader);
        m_pReader = nullptr;
    }
    PopWaitCursor();
    return built;
}

// Retries a failed open every 150 ms while the file's last write is recent. A busy writer keeps
// moving that time, so the whole wait is also limited to 3 seconds. The calling thread sleeps
// meanwhile.
BOOL CZipFile::OpenSettled()
{
    BOOL opened = Open();
    // A writer that goes on for longer is not waited for: the archive is taken as it is then.
    for (const DWORD start = GetTickCount(); !opened && IsBeingWritten() && GetTickCount() - start < 2 * kWriteSettleMs;) {
        Sleep(kWriteSettleMs / 10);
        opened = Open();
    }
    return opened;
}

BOOL CZipFile::IsBeingWritten() const
{
    ULONGLONG size = 0;
    FILETIME written{};
    if (!ReadStamp(size, written)) return FALSE;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& time) { return (ULONGLONG)time.dwHighDateTime << 32 | time.dwLowDateTime; };
    // File times count 100 ns. A time set ahead of the clock tells of no write going on.
    constexpr ULONGLONG kSettle = ULONGLONG(kWriteSettleMs) * 10000;
    // The window of 1500 ms is 15,000,000 ticks on either side of now: a write 1 second ago
    // counts, one 2 seconds ago or 2 seconds ahead does not. Adding on both sides avoids an
    // unsigned subtraction that would wrap when the file's time is ahead of the clock.
    return ticks(written) + kSettle > ticks(now) && ticks(written) < ticks(now) + kSettle;
}

// Gives TRUE once for each state of the file, told apart by size and write time, so repeated
// attempts on an unchanged archive bring one message. Asking already marks the notice as given, so
// the caller must show it on TRUE.
BOOL CZipFile::ClaimUnreadableNotice()
{
    ULONGLONG size = 0;
    FILETIME written{};
    ReadStamp(size, written);
    if (m_bUnreadableTold && size == m_nToldSize && CompareFileTime(&written, &m_toldTime) == 0) return FALSE;
    m_bUnreadableTold = TRUE;
    m_nToldSize = size;
    m_toldTime = written;
    return TRUE;
}

// Needs an open reader. The new tree is built aside and swapped in at the end, so a failure to
// read the count leaves the old one whole. The swap deletes every old node and raises
// m_dwGeneration, by which ExtractItemTo notices that a node it was given is gone.
BOOL CZipFile::BuildTree()
{
    ULONGLONG size = 0;
    FILETIME written{};
    ReadStamp(size, written);
    // An unchanged file keeps its tree, so node pointers held by callers survive closing and
    // reopening.
    if (m_pRoot && size == m_nStampSize && CompareFileTime(&written, &m_stampTime) == 0) return TRUE;

    ZIPITEMINFO info;
    // Index -1 asks about the archive itself; the number of entries comes back in info.index.
    if (ZipReaderGetItem(m_pReader, -1, &info) != eZipOk) return FALSE;
    int count = info.index;
    auto* root = new CZipNode;
    root->owner = this;
    root->folder = 1;
    ULONGLONG total = 0;
    std::vector<Unplaced> unplaced;
    // Nodes by their parent and name, so wide folders are built in one pass.
    std::unordered_map<ChildKey, CZipNode*, ChildKeyHash> byPath;
    for (int index = 0; index < count; ++index) {
        DWORD described = ZipReaderGetItem(m_pReader, index, &info);
        // These entries get no node, but their names are kept so that ExtractItemTo can report
        // them as skipped.
        if (described == eZipNameTooLong || described == eZipBadName)
            unplaced.push_back({info.name, described == eZipBadName ? eZipSkipBadName : eZipSkipOutside});
        if (described != eZipOk) continue;
        total += info.size;
        CZipNode* node = root;
        const wchar_t* at = info.name;
        // Walks the name one component at a time, finding or making a node for each: "a/b/c.txt"
        // goes through "a" and "b" to "c.txt", even when the archive has no entries for the
        // folders. Doubled separators give an empty component, which is passed over.
        while (*at) {
            const wchar_t* end = at;
            while (*end && *end != L'/' && *end != L'\\') ++end;
            if (end > at) {
                ChildKey key{node, std::wstring(at, end)};
                auto found = byPath.find(key);
                if (found == byPath.end()) {
                    auto* child = new CZipNode;
                    child->owner = this;
                    child->name = key.name.c_str();
                    child->parent = node;
                    node->children.push_back(child);
                    found = byPath.emplace(std::move(key), child).first;
                }
                node = found->second;
            }
            at = *end ? end + 1 : end;
        }
        if (node == root) continue;  // a name that cleaning left empty
        // When two entries have the same name they share a node, and the later one's index and
        // sizes win; m_nTotalSize still counts both.
        node->index = index;
        node->folder = IsZipFolderEntry(info.name, info.attributes) ? 1 : 0;
        node->compressedSize = info.compressedSize;
        node->size = info.size;
        node->time = info.writeTime;
    }
    // A node with children is a folder, whether the archive has an entry for it or not.
    for (auto& item : byPath)
        if (!item.second->children.empty()) item.second->folder = 1;

    // From here on nothing can fail, so the tree, its totals and its stamp change together.
    delete m_pRoot;
    m_pRoot = root;
    m_unplaced.swap(unplaced);
    m_nCount = count;
    m_nTotalSize = total;
    m_nStampSize = size;
    m_stampTime = written;
    ++m_dwGeneration;
    return TRUE;
}

// Only the reader goes. The tree and its stamp stay, so the entries can still be looked up, and
// reopening an unchanged file brings back the same nodes.
void CZipFile::Close()
{
    if (m_pReader) ZipCloseHandle(m_pReader);
    m_pReader = nullptr;
}

// An empty path gives the root, and before the first tree the result is null. With deepest set,
// the last folder reached is returned instead of null: "Docs\gone\x" gives the node of "Docs" when
// "gone" is missing. A file on the way also ends that search at its folder.
CZipNode* CZipFile::FindNode(const CString& path, BOOL deepest) const
{
    CZipNode* node = m_pRoot;
    int start = 0;
    while (node && start < path.GetLength()) {
        int end = path.Find(L'\\', start);
        if (end < 0) end = path.GetLength();
        const CString name = path.Mid(start, end - start);
        start = end + 1;
        if (name.IsEmpty()) continue;
        auto found = std::find_if(node->children.begin(), node->children.end(),
                                  [&](const CZipNode* child) { return child->name == name; });
        if (found == node->children.end() || (deepest && !(*found)->folder)) return deepest ? node : nullptr;
        node = *found;
    }
    return node;
}

// Uses a reader of its own and builds no tree. A file that cannot be opened as an archive, or
// whose count cannot be read, counts as empty too.
BOOL CZipFile::IsEmptyArchive(const wchar_t* path)
{
    ZIPHANDLE* reader = ZipReaderOpen(path, nullptr);
    if (!reader) return TRUE;
    ZIPITEMINFO info;
    BOOL empty = ZipReaderGetItem(reader, -1, &info) != eZipOk || info.index == 0;
    ZipReaderClose(reader);
    return empty;
}

// Unpacks every entry into the shared buffer and drops the data, so the reader's own checks
// decide. The first damaged entry or a callback that returns zero ends the test. OnTestEnd comes
// on every way out, but OnTestBegin does not come when the archive cannot be opened.
ZipTestResult CZipFile::Test(CUnzipCallback* callback)
{
    m_strFailedEntry.Empty();
    if (!IsOpen() && !OpenSettled()) {
        // Refused as a whole: the archive's own name is the one to give.
        m_strFailedEntry = m_strPath.Mid(m_strPath.ReverseFind(L'\\') + 1);
        if (callback) callback->OnTestEnd();
        return eZipTestDamaged;
    }
    if (callback) callback->OnTestBegin(m_nTotalSize, m_nCount);
    BYTE* buffer = ZipDataBuffer();
    ZipTestResult result = eZipTestPassed;
    for (int index = 0; index < m_nCount && result == eZipTestPassed; ++index) {
        ZIPITEMINFO info;
        DWORD described = ZipReaderGetItem(m_pReader, index, &info);
        // A name that cannot be used on the device is no damage to the data, so such an entry is
        // unpacked and tested like the rest.
        if (described != eZipOk && described != eZipNameTooLong && described != eZipBadName) {
            result = eZipTestDamaged;
            break;
        }
        if (callback && !callback->OnTestEntryBegin(info.name, info.size)) {
            result = eZipTestCancelled;
            break;
        }
        DWORD code;
        // eZipMoreData means another chunk follows and eZipOk that this was the last. Any other
        // code leaves the loop and is judged below.
        do {
            DWORD read = 0;
            code = ZipReaderUnzipItem(m_pReader, index, buffer, kZipChunk, &read);
            if (code != eZipOk && code != eZipMoreData) break;
            if (callback && !callback->OnTestBytes(read)) result = eZipTestCancelled;
        } while (code == eZipMoreData && result == eZipTestPassed);
        // An encrypted entry cannot be checked without its password; it does not fail the test.
        if (code != eZipOk && code != eZipMoreData && code != eZipEncrypted) {
            m_strFailedEntry = info.name;
            LogError(L"Damaged entry in zip file %s, item: %s", m_strPath.GetString(), info.name);
            result = eZipTestDamaged;
        } else if (result == eZipTestPassed && callback && !callback->OnTestEntryEnd()) {
            result = eZipTestCancelled;
        }
    }
    if (callback) callback->OnTestEnd();
    return result;
}

void CZipFile::ReportUnsupported()
{
    MsgBoxError(LoadResourceString(IDS_ZIP_UNSUPPORTED), LoadResourceString(IDS_ZIP_UNSUPPORTED_TITLE),
                LoadResourceString(IDS_ZIP_UNSUPPORTED_SUB), 0);
}

// A file that is there but does not open is reported as unsupported; a missing one, or a folder in
// its place, as gone.
void CZipFile::ReportNotOpened(const wchar_t* path)
{
    const DWORD attributes = CeGetFileAttributes(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ReportUnsupported();
        return;
    }
    CString text;
    FormatResourceString(text, IDS_ZIP_ARCHIVE_GONE, ZipNameOf(path).GetString());
    MsgBoxWarning(text, LoadResourceString(IDS_ZIP_ENTRY_GONE_TITLE), CString(), 0);
}

// An empty result means the entry must not be written. Target "\Card\" with "Docs\a.txt" gives
// "\Card\Docs\a.txt", while "..\x" gives nothing, and so does a path that resolves to the target
// folder itself.
CString CZipFile::TargetPath(const wchar_t* target, const CString& relativePath)
{
    CString base(target);
    while (base.GetLength() > 1 && base[base.GetLength() - 1] == L'\\') base = base.Left(base.GetLength() - 1);
    if (relativePath.IsEmpty() || IsUnsafeZipEntryName(relativePath)) return CString();
    // The root already ends in a backslash and must not get a second one.
    CString path = base == L"\\" ? base + relativePath : base + L"\\" + relativePath;
    // A last check on the resolved paths: nothing lands outside the target. A folder (the storage card above
    // all) named by its short name is written as the folder it is.
    const std::wstring resolvedBase = CeResolveDevicePath(base.str()), resolved = CeResolveDevicePath(path.str());
    if (!CeIsSameOrInsideDevicePath(resolved.c_str(), resolvedBase.c_str()) ||
        CeSameDevicePath(resolved.c_str(), resolvedBase.c_str()))
        return CString();
    return resolved;
}

// A failure is only reported and the extraction goes on; files below such a folder are then tried,
// and skipped, one by one.
void CZipFile::MakeFolder(CUnzipCallback* callback, CCopyTargets& targets, const wchar_t* name,
                          const CString& relativePath, const wchar_t* target)
{
    CString path = TargetPath(target, relativePath);
    if (path.IsEmpty())
        SkipEntry(callback, name, eZipSkipOutside);
    else if (!targets.MakeFolderPath(path))
        SkipEntry(callback, name, eZipSkipNotCreated);
}

// Goes by the archive's index and not by the tree, so entries without a node are reported and
// entries that share a name are each extracted. Returns 0 when the extraction was stopped and
// nonzero when it ran to the end, even if entries were skipped.
int CZipFile::ExtractTo(CUnzipCallback* callback, const wchar_t* target)
{
    LogNotice(L"Begin CZipFile::ExtractTo: %s ...", target);
    m_strFailedEntry.Empty();
    if (!IsOpen() && !OpenSettled()) {
        ReportNotOpened(m_strPath);
        if (callback) callback->OnExtractEnd();
        return 0;
    }
    if (callback) callback->OnExtractBegin(m_nTotalSize, m_nCount);
    CCopyTargets targets(target);
    int goOn = 1;
    for (int index = 0; index < m_nCount && goOn; ++index) {
        ZIPITEMINFO info;
        DWORD described = ZipReaderGetItem(m_pReader, index, &info);
        if (described == eZipNameTooLong || described == eZipBadName) {
            SkipEntry(callback, info.name, described == eZipBadName ? eZipSkipBadName : eZipSkipOutside);
            continue;
        }
        if (described != eZipOk) {
            // The directory itself is damaged here; nothing after it can be trusted.
            LogError(L"Error reading zip file %s at entry %d", m_strPath.GetString(), index);
            ReportUnsupported();
            goOn = 0;
            break;
        }
        CString relative = Slashed(info.name);
        if (IsZipFolderEntry(info.name, info.attributes)) {
            if (callback) callback->OnFolderEntry(info.name);
            MakeFolder(callback, targets, info.name, relative, target);
        } else {
            goOn = ExtractEntry(callback, targets, index, relative, target);
        }
    }
    if (callback) callback->OnExtractEnd();
    LogNotice(L"End CZipFile::ExtractTo: %s", target);
    return goOn;
}

// Opening may rebuild the tree and delete the node. The name and the generation are therefore
// taken beforehand, and the node is not touched again until the generation is found unchanged.
int CZipFile::ExtractItemTo(CUnzipCallback* callback, CZipNode* node, const wchar_t* target)
{
    LogNotice(L"Begin CZipFile::ExtractItemTo: %s ...", target);
    m_strFailedEntry.Empty();
    const DWORD generation = m_dwGeneration;
    const CString name = node ? node->name : CString();
    // The owner is tested before the archive is opened, while the node is still sure to exist.
    if (!node || node->owner != this || (!IsOpen() && !OpenSettled())) {
        ReportNotOpened(m_strPath);
        if (callback) callback->OnExtractEnd();
        return 0;
    }
    if (m_dwGeneration != generation) {
        // Replaced since the node was read: the node went with the old tree.
        ReportEntryGone(name, callback);
        return 0;
    }
    ULONGLONG bytes = 0;
    int files = 0;
    // Adds up the files below the node for the progress display, with a list of pending nodes
    // instead of recursion.
    std::vector<const CZipNode*> pending{node};
    while (!pending.empty()) {
        const CZipNode* at = pending.back();
        pending.pop_back();
        if (!at->folder) {
            bytes += at->size;
            ++files;
        }
        for (const CZipNode* child : at->children) pending.push_back(child);
    }
    if (callback) callback->OnExtractBegin(bytes, files);
    CCopyTargets targets(target);
    int result = ExtractNode(callback, targets, node, target);
    // The closing backslash keeps "Docs" from matching "Docs2\x". For the root the prefix is
    // empty, so every unplaced entry matches.
    CString below = node->GetPath();
    if (!below.IsEmpty()) below += L"\\";
    if (result && node->folder)
        for (const Unplaced& entry : m_unplaced)
            if (!wcsncmp(Slashed(entry.name), below, below.GetLength())) SkipEntry(callback, entry.name, entry.reason);
    if (callback) callback->OnExtractEnd();
    LogNotice(L"End CZipFile::ExtractTo: %s", target);
    return result;
}

// Opens first and looks the path up afterwards, so it works across a rebuild where a node pointer
// would not. An empty path stands for the whole archive.
int CZipFile::ExtractPathTo(CUnzipCallback* callback, const wchar_t* entryPath, const wchar_t* target)
{
    const CString path = entryPath ? entryPath : L"";
    CZipNode* node = (IsOpen() || OpenSettled()) ? FindNode(path, FALSE) : nullptr;
    // Open but without the node means the entry is gone. If the archive did not open, the null
    // node makes ExtractItemTo report that instead.
    if (!node && IsOpen()) {
        ReportEntryGone(path.Mid(path.ReverseFind(L'\\') + 1), callback);
        return 0;
    }
    return ExtractItemTo(callback, node, target);
}

// Also sends OnExtractEnd, so callers return at once and must not send it again.
void CZipFile::ReportEntryGone(const CString& name, CUnzipCallback* callback)
{
    m_strFailedEntry = name;
    CString text;
    FormatResourceString(text, IDS_ZIP_ENTRY_GONE, name.GetString());
    MsgBoxWarning(text, LoadResourceString(IDS_ZIP_ENTRY_GONE_TITLE), LoadResourceString(IDS_ZIP_ENTRY_GONE_SUB), 0);
    if (callback) callback->OnExtractEnd();
}

// Makes a folder before going into its children. A 0 from any child passes up through all levels
// and ends the extraction. A file node with an index below 0 has no data to extract and counts as
// done.
int CZipFile::ExtractNode(CUnzipCallback* callback, CCopyTargets& targets, CZipNode* node, const wchar_t* target)
{
    CString relative = node->GetPath();
    if (!node->folder) return node->index < 0 ? 1 : ExtractEntry(callback, targets, node->index, relative, target);
    if (callback) callback->OnFolderEntry(relative);
    MakeFolder(callback, targets, relative, relative, target);
    int goOn = 1;
    for (size_t i = 0; i < node->children.size() && goOn; ++i)
        goOn = ExtractNode(callback, targets, node->children[i], target);
    return goOn;
}

// Returns 1 to go on, also when this entry was skipped, and 0 to stop the whole extraction.
// Whatever can refuse the entry by its name or by what is already on the device is checked before
// its data is read. After the file is made, each return without a successful Commit lets the
// CTargetFile destructor delete it.
int CZipFile::ExtractEntry(CUnzipCallback* callback, CCopyTargets& targets, int index, const CString& relativePath,
                           const wchar_t* target)
{
    ZIPITEMINFO info;
    if (ZipReaderGetItem(m_pReader, index, &info) != eZipOk) return 0;
    int goOn = callback ? callback->OnFileBegin(info.name, (DWORD)info.size) : 1;
    if (!goOn) return 0;
    CString path = TargetPath(target, relativePath);
    if (path.IsEmpty()) {
        SkipEntry(callback, info.name, eZipSkipOutside);
        return 1;
    }
    int slash = path.ReverseFind(L'\\');
    // For "\a.txt" the backslash is at 0, and the folder is the root rather than an empty string.
    CString folder = slash ? path.Left(slash) : CString(L"\\"), name = path.Mid(slash + 1);
    // Its folder cannot be made when a file holds a name on the way; a folder may hold its own name.
    if (!targets.MakeFolderPath(folder)) {
        SkipEntry(callback, info.name, eZipSkipNotCreated);
        return 1;
    }
    DWORD existing = targets.Existing(folder, name);
    if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_DIRECTORY)) {
        SkipEntry(callback, info.name, eZipSkipNotCreated);
        return 1;
    }
    // The archive being read cannot take an entry's data; the other entries go on.
    if (existing != INVALID_FILE_ATTRIBUTES && CeIsWithinDeviceFolder(path, m_strPath)) {
        SkipEntry(callback, info.name, eZipSkipArchive);
        return 1;
    }
    // An existing file is replaced only when the callback says so; without one it is kept.
    BOOL replace = FALSE;
    if (existing != INVALID_FILE_ATTRIBUTES) {
        // IDNO passes over this file alone, IDYES replaces it, and any other answer stops the
        // extraction.
        int answer = callback ? callback->OnReplaceFile(path) : IDNO;
        if (answer == IDNO) return 1;
        if (answer != IDYES) return 0;
        if (existing & FILE_ATTRIBUTE_READONLY) {
            SkipEntry(callback, path, eZipSkipReadOnly);
            return 1;
        }
        replace = TRUE;
    }
    // The first chunk is read before the file is made, so an encrypted entry leaves nothing behind.
    BYTE* buffer = ZipDataBuffer();
    DWORD read = 0;
    // An error here skips both the creation and the loop below and goes straight to RefuseData.
    DWORD code = ZipReaderUnzipItem(m_pReader, index, buffer, kZipChunk, &read);
    // A missing target is made new and written in place; an existing one gets a work file that replaces it
    // only when the entry is whole. Either is deleted when the entry fails or is stopped.
    CTargetFile file(targets, folder, name);
    if (code == eZipOk || code == eZipMoreData) {
        BOOL made = replace ? file.CreateReplacement() : file.CreateNew();
        if (!made && !replace && GetLastError() == ERROR_FILE_EXISTS) {
            // Made by someone else since the folder was listed: asked about like any existing file.
            int answer = callback ? callback->OnReplaceFile(path) : IDNO;
            if (answer == IDNO) return 1;
            if (answer != IDYES) return 0;
            replace = TRUE;
            made = file.CreateReplacement();
        }
        // Read at once, before another call can change the last error. A full disk would also fail
        // the entries that follow, so it stops everything, as does a work file that cannot be
        // made; another failure to make a new file costs only this entry.
        DWORD error = made ? 0 : GetLastError();
        if (!made && !replace && error != ERROR_DISK_FULL && error != ERROR_HANDLE_DISK_FULL) {
            SkipEntry(callback, info.name, eZipSkipNotCreated);
            return 1;
        }
        if (!made) {
            if (callback) callback->OnCannotCreate(path);
            return 0;
        }
    }
    BOOL failed = FALSE;
    // Each chunk is written before the next is read, because both use the same buffer. An entry of
    // three chunks brings eZipMoreData twice and then eZipOk; an empty one brings eZipOk with read
    // 0 and leaves an empty file.
    while (code == eZipOk || code == eZipMoreData) {
        if (read && !file.Write(buffer, read)) {
            failed = TRUE;
            break;
        }
        if (callback && read) goOn = callback->OnFileBytes(read);
        // Leaving here keeps code at a good value, so a stop by the user is not taken for bad data
        // below.
        if (code == eZipOk || !goOn) break;
        code = ZipReaderUnzipItem(m_pReader, index, buffer, kZipChunk, &read);
    }
    if (code != eZipOk && code != eZipMoreData) return RefuseData(code, info.name);
    if (failed) {
        if (callback) callback->OnCannotCreate(path);
        return 0;
    }
    // The callback can still refuse at the end; the file is then not committed and goes.
    if (!goOn || (callback && !callback->OnFileEnd())) return 0;
    // Whole and its CRC-32 right: only now is the entry kept (and an existing target replaced, unless it was
    // made read-only meanwhile).
    ZIPITEMINFO timed;
    if (ZipReaderGetItem(m_pReader, index, &timed) == eZipOk) file.SetTimes(timed.creationTime, timed.accessTime, timed.writeTime);
    // Asked again because the file may have changed since the question was answered. A new target
    // needs no such look.
    DWORD now = replace ? CeGetFileAttributes(path) : INVALID_FILE_ATTRIBUTES;
    if (now != INVALID_FILE_ATTRIBUTES && (now & FILE_ATTRIBUTE_READONLY)) {
        SkipEntry(callback, path, eZipSkipReadOnly);
        return 1;
    }
    // If this fails, an existing target stays as it was and the extraction stops.
    if (file.Commit()) return 1;
    if (callback) callback->OnCannotCreate(path);
    return 0;
}

// Gives ExtractEntry its result. Encryption or an unknown method concerns one entry, so the user
// is told and the rest goes on with 1. Any other code counts as damage: the entry is remembered in
// m_strFailedEntry and 0 stops the extraction.
int CZipFile::RefuseData(DWORD code, const wchar_t* name)
{
    LogError(L"Error extract from zip file %s, item: %s", m_strPath.GetString(), name);
    CString text;
    if (code == eZipEncrypted) {
        FormatResourceString(text, IDS_ZIP_ENCRYPTED_ENTRY, name, GetProductName().GetString());
        MsgBoxError(text, LoadResourceString(IDS_ZIP_ENCRYPTED_TITLE), LoadResourceString(IDS_ZIP_ENCRYPTED_SUB), 0);
        return 1;
    }
    if (code == eZipUnsupportedMethod) {
        FormatResourceString(text, IDS_ZIP_METHOD, name);
        MsgBoxError(text, LoadResourceString(IDS_ZIP_UNSUPPORTED_TITLE), LoadResourceString(IDS_ZIP_UNSUPPORTED_SUB), 0);
        return 1;
    }
    m_strFailedEntry = name;
    ReportUnsupported();
    return 0;
}

// Only logs and tells the callback; whether to go on is left to the caller, and m_strFailedEntry
// is not set.
void CZipFile::SkipEntry(CUnzipCallback* callback, const wchar_t* name, ZipSkipReason reason)
{
    LogError(L"Entry of zip file %s not extracted (%d): %s", m_strPath.GetString(), (int)reason, name);
    if (callback) callback->OnEntrySkipped(name, reason);
}
