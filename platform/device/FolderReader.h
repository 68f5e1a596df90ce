// Reads a folder's entries without keeping other programs from deleting or renaming it meanwhile. Wine opens
// a FindFirstFile search without delete sharing, so while one is open a removal or rename of its folder by
// any program fails with a sharing violation; this reader's handle shares deletion.
#pragma once
#include <windows.h>

#include <vector>

class CFolderReader {
public:
    // folder: a path as Win32 takes it ("D:\\Temp"), without a pattern.
    explicit CFolderReader(const wchar_t* folder);
    ~CFolderReader();
    CFolderReader(const CFolderReader&) = delete;
    CFolderReader& operator=(const CFolderReader&) = delete;

    // FALSE when the folder cannot be read (the last error says why).
    bool IsOpen() const { return m_folder != INVALID_HANDLE_VALUE; }
    // The folder's handle, the reader's own: it closes with the reader.
    HANDLE Handle() const { return m_folder; }
    // The next entry as a folder search gives it ("." and ".." included); FALSE after the last one. fileId, when
    // given, receives the number the file system knows the entry by (kept through renames; 0 when it has none),
    // changed the time the entry itself last changed (a rename or attributes too, not only its contents).
    bool Next(WIN32_FIND_DATAW* data, ULONGLONG* fileId = nullptr, ULONGLONG* changed = nullptr);

private:
    HANDLE m_folder;
    std::vector<ULONGLONG> m_buffer;  // 8-byte aligned, as the records require
    size_t m_offset = 0;              // of the next record in the buffer
    bool m_read = false;              // the buffer holds records not yet given
    bool m_started = false;           // a first read was made
    bool m_ended = false;             // the folder has no more records
};
