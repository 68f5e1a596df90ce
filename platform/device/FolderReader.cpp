// Folder entries read through a handle opened with every sharing mode.
#include "platform/device/FolderReader.h"

#include <algorithm>
#include <cstring>

CFolderReader::CFolderReader(const wchar_t* folder)
    : m_folder(CreateFileW(folder, FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)),
      m_buffer(8192)
{
    // A file opens too; a search of it finds no folder. Its attributes alone are asked: Wine answers
    // GetFileInformationByHandle with a look at the volume too, which cost some 2 ms a folder.
    FILE_BASIC_INFO info;
    if (IsOpen() && (!GetFileInformationByHandleEx(m_folder, FileBasicInfo, &info, sizeof info) ||
                     !(info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY))) {
        CloseHandle(m_folder);
        m_folder = INVALID_HANDLE_VALUE;
        SetLastError(ERROR_PATH_NOT_FOUND);
    }
}

CFolderReader::~CFolderReader()
{
    if (IsOpen()) CloseHandle(m_folder);
}

bool CFolderReader::Next(WIN32_FIND_DATAW* data, ULONGLONG* fileId, ULONGLONG* changed)
{
    if (!IsOpen() || m_ended) return false;
    if (!m_read) {
        // The first read starts at the folder's first entry; each later one goes on where the last ended.
        const FILE_INFO_BY_HANDLE_CLASS kind = m_started ? FileIdBothDirectoryInfo : FileIdBothDirectoryRestartInfo;
        m_started = true;
        const DWORD bytes = (DWORD)(m_buffer.size() * sizeof(ULONGLONG));
        if (!GetFileInformationByHandleEx(m_folder, kind, m_buffer.data(), bytes)) {
            m_ended = true;
            return false;
        }
        m_read = true;
        m_offset = 0;
    }
    const auto* entry =
        reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(reinterpret_cast<const BYTE*>(m_buffer.data()) + m_offset);
    if (entry->NextEntryOffset) m_offset += entry->NextEntryOffset;
    else m_read = false;
    ZeroMemory(data, sizeof *data);
    data->dwFileAttributes = entry->FileAttributes;
    auto time = [](const LARGE_INTEGER& value) { return FILETIME{(DWORD)value.LowPart, (DWORD)value.HighPart}; };
    data->ftCreationTime = time(entry->CreationTime);
    data->ftLastAccessTime = time(entry->LastAccessTime);
    data->ftLastWriteTime = time(entry->LastWriteTime);
    data->nFileSizeHigh = (DWORD)(entry->EndOfFile.QuadPart >> 32);
    data->nFileSizeLow = (DWORD)entry->EndOfFile.QuadPart;
    const size_t chars = std::min<size_t>(entry->FileNameLength / sizeof(wchar_t), MAX_PATH - 1);
    memcpy(data->cFileName, entry->FileName, chars * sizeof(wchar_t));
    const size_t shortChars = std::min<size_t>(entry->ShortNameLength / sizeof(wchar_t), 13);
    memcpy(data->cAlternateFileName, entry->ShortName, shortChars * sizeof(wchar_t));
    if (fileId) *fileId = (ULONGLONG)entry->FileId.QuadPart;
    if (changed) *changed = (ULONGLONG)entry->ChangeTime.QuadPart;
    return true;
}
