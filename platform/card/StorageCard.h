// The emulated storage card, as the device calls and the programs see it: its image kept in step with its
// folder, the lock and hold on the image, the card's room and the room each write and name takes, and which
// card a path lies on. Everything else of the card stays inside platform/card.
//
// The storage card's two faces kept as one: programs write the card's folder, the raw and volume devices
// read the image. Before an image is read it is brought up to date in place when the folder changed since
// the image was last written: FATs and directories anew, data only for new and changed files. Beside the
// image, "<image>.sync" keeps a fingerprint of every name, size, attribute and time (the host's change time
// too, which no program can set back), the image's identity, and where each file's data lies; that placement
// is used only where the image's own FAT and directories agree with it. The folder is the truth: writes to the
// raw device are lost at the next change in the folder.
#pragma once
#include <windows.h>
#include <functional>
#include <string>

// Brings the image up to date with the card folder that device.cfg pairs with it; an image of no card, or
// of a card whose folder is missing, is left alone (TRUE). FALSE when the image cannot hold the folder or
// cannot be written (the folder was changed past the card's room from outside the device calls, or the image
// is damaged); the image then keeps its last state and must not be served as the card.
BOOL CeSyncCardImage(const std::wstring& image);
// The error of an open of a card's devices, or of a question for its free space, when its image cannot be
// brought up to date with its folder.
constexpr DWORD ERROR_CARD_IMAGE_OUT_OF_DATE = ERROR_FILE_INVALID;
// The error of a write to a card whose size cannot be known (its image is gone or empty): the card is not ready.
constexpr DWORD ERROR_CARD_SIZE_UNKNOWN = ERROR_NOT_READY;

// For the card whose folder is named ("Storage Card"): brings its image up to date (CeSyncCardImage) and
// gives in *version a number that changes whenever the image is written, so a reader that keeps the image
// open knows when to read it again. TRUE with version 0 for a name that is no card; FALSE with
// ERROR_CARD_IMAGE_OUT_OF_DATE when the image cannot agree with the folder.
BOOL CeCardImageVersion(const wchar_t* cardFolder, ULONGLONG* version);

// Held while a card's image is written or read: one named lock per card image, shared by every process of the
// device and waited for without a time limit, so no read sees an image half written and no two updates write
// at once. An image of no card takes no lock; a thread may take it again while it holds it.
class CeCardImageLock {
public:
    explicit CeCardImageLock(const std::wstring& image);
    ~CeCardImageLock();
    CeCardImageLock(const CeCardImageLock&) = delete;
    CeCardImageLock& operator=(const CeCardImageLock&) = delete;

private:
    HANDLE m_mutex = nullptr;
};

// A write to a card's image through its raw device, with the image's lock held: the image no longer holds what
// the record beside it says, so its next update writes every file anew.
void CeNoteCardImageWritten(const std::wstring& image);

// While one exists on a thread, CeSyncCardImage on that thread brings each image up to date once and then
// takes it as it is: for one step that opens a card's devices several times in a row (probe, identity,
// geometry) and needs a single view of the card, not a walk of its folder at every open.
class CeCardSyncBatch {
public:
    CeCardSyncBatch();
    ~CeCardSyncBatch();
    CeCardSyncBatch(const CeCardSyncBatch&) = delete;
    CeCardSyncBatch& operator=(const CeCardSyncBatch&) = delete;
};

// Held while a view made of several requests is read (a walk of a card's raw volume): the card's image is
// brought up to date once, and from then until the hold goes neither this process nor another writes it, so
// every request meanwhile reads one state of the card. cardFolder as the device configuration names it
// ("Storage Card"); a name that is no card holds nothing.
class CeCardImageHold {
public:
    explicit CeCardImageHold(const wchar_t* cardFolder);
    CeCardImageHold(const CeCardImageHold&) = delete;
    CeCardImageHold& operator=(const CeCardImageHold&) = delete;

private:
    CeCardImageLock m_lock;
    CeCardSyncBatch m_batch;  // this thread's opens of the card take the image as the hold found it
};

// The room of the card that holds a device path, counted from its folder in the image's geometry: the card's
// folder as a device path, the cluster size, the clusters left (files, folders' directories and a FAT32
// root counted), and the entries of a FAT12/16 root directory (0 on FAT32). An image that cannot be read keeps
// the card's size (its volume when last read, else the image file's size). FALSE when the path is on no card,
// or with ERROR_CARD_SIZE_UNKNOWN when the card's image is gone or empty and was never read in this process.
// visit (when given) is told each folder of the card just before the count lists it.
using FatFolderVisit = std::function<void(const std::wstring& folder)>;
struct CeCardRoom {
    std::wstring folder;
    DWORD clusterBytes = 0;
    ULONGLONG freeClusters = 0;
    DWORD rootEntries = 0;
    bool labelled = false;  // the volume's label takes a root entry
};
BOOL CeGetCardRoom(const wchar_t* path, CeCardRoom* room, const FatFolderVisit& visit = nullptr);
// The cluster size and the clusters left of CeGetCardRoom.
BOOL CeGetCardSpace(const wchar_t* path, DWORD* clusterBytes, ULONGLONG* freeClusters);
// TRUE when a device path lies in a card's folder, however it is spelled ("." and ".." steps, short names).
bool CeIsCardPath(const wchar_t* path);
// The folder of the card that holds a device path, as the device configuration names it; empty for none.
std::wstring CeCardFolderOf(const wchar_t* path);
// The first folder of a device path as the device names it ("\Storage Card\a" gives "Storage Card"), however the
// path is spelled ("." and ".." steps, short names, the device drive letter), so every spelling of a path into
// a card finds the card; empty for the root.
std::wstring CeFirstDeviceFolder(const wchar_t* path);

// Room on the card for the name path in its folder: a new file, or a new folder (its directory cluster
// too). `leaving` names an entry that goes as this one comes (a rename, in the same folder or not; from
// outside the card its data is counted too, less the clusters of a file of path's name it replaces); an entry
// of path's own name is replaced. A FAT12/16 root holds its fixed number of entries; other folders grow by
// clusters. TRUE when the card's image can hold the name, or the path lies on no card; FALSE with
// ERROR_DISK_FULL and nothing spent when it cannot (ERROR_CARD_SIZE_UNKNOWN when the card's size is unknown;
// ERROR_FILE_TOO_LARGE for a file from outside the card past FAT's largest file, 4 GB less one byte, or a
// folder holding one). The clusters it needs are spent from the card's room.
// From then on the room counted holds the name as path spells it, and nothing under `leaving`'s.
BOOL CeCardRoomForName(const wchar_t* path, bool folder, const wchar_t* leaving = nullptr);
// The same for device paths already resolved (CeResolveDevicePath, no trailing backslash): a call that resolved
// its paths at its entry hands them down without another look at the file system.
BOOL CeCardRoomForResolvedName(const std::wstring& path, bool folder, const std::wstring* leaving);

// TRUE when a file of `bytes` may lie at path: on a card at most FAT's largest file (4 GB less one byte), off
// a card any size; else FALSE with ERROR_FILE_TOO_LARGE. A copy asks it before it writes a byte.
BOOL CeCardHoldsFileSize(const wchar_t* path, ULONGLONG bytes);

// The entry at path is about to be deleted: from then on the room counted holds nothing under its name (a
// file another program puts there takes room of its own). Nothing changes for a path on no card.
void CeNoteNameLeaving(const wchar_t* path);
// The card folder at path was removed or renamed away: the card's watch lets go of it and of the folders in it,
// so that a removal takes effect at once (the system removes a folder once no handle holds it) and no watch
// names a folder by a path it left. A rename's new name is judged as another program's change.
void CeNoteFolderGone(const wchar_t* path);

// The open card file is to take the name of `replaced`, a file of the same card, once complete: its writes
// may use the clusters `replaced` holds besides the card's free ones, as those are freed then (a same-size
// replace fits on a full card). Nothing changes for a file or a path on no card.
void CeNoteFileReplaces(HANDLE file, const wchar_t* replaced);

// Called by CeCreateFile and CeCloseHandle: which open files lie on a card.
void CeNoteFileOpened(HANDLE file, const wchar_t* path, DWORD access);
void CeNoteFileClosed(HANDLE file);
// Called by CeWriteFile: how many of size bytes written at the open file's position fit on its card (size for
// a file on no card); *refusal gets ERROR_FILE_TOO_LARGE past FAT's largest file, or ERROR_CARD_SIZE_UNKNOWN
// for a card whose size is unknown (no byte fits then), else 0. The clusters that fit are spent.
DWORD CeCardWriteAllowance(HANDLE file, DWORD size, DWORD* refusal);
// Whether the room counted for the card that holds path knows of a change in its folder this process did not
// make (the next spend counts again): for a test that waits until another program's change was taken.
bool CeCardCountSeesOthers(const wchar_t* path);
