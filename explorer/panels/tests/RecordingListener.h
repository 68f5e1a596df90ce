// A shell-change listener that writes "<prefix><operation>(<arguments>)" into a log for every call.
#pragma once
#include "explorer/panels/ShellProcessor.h"

#include <string>
#include <vector>

// Turns the calls of the shell-change interface into strings, so a test can compare a whole
// sequence of notifications with expected text. Every override passes its own name and its path
// arguments to Add, which formats one entry and appends it to the caller's log. Listeners sharing
// a log keep their common order, and the prefix tells their entries apart.
class CRecordingListener : public CShellListener {
public:
    CRecordingListener(std::vector<std::wstring>& log, std::wstring prefix = L"")
        : m_log(log), m_prefix(std::move(prefix))
    {
    }
    void DeviceRenamed(const wchar_t* n) override { Add(L"DeviceRenamed", n); }
    void FileRenamed(const wchar_t* o, const wchar_t* n) override { Add(L"FileRenamed", o, n); }
    void FileCreated(const wchar_t* p) override { Add(L"FileCreated", p); }
    void FileDeleted(const wchar_t* p) override { Add(L"FileDeleted", p); }
    void FileChanged(const wchar_t* p) override { Add(L"FileChanged", p); }
    void FolderRenamed(const wchar_t* o, const wchar_t* n) override { Add(L"FolderRenamed", o, n); }
    void FolderCreated(const wchar_t* p) override { Add(L"FolderCreated", p); }
    void FolderDeleted(const wchar_t* p) override { Add(L"FolderDeleted", p); }
    void FolderChanged(const wchar_t* p) override { Add(L"FolderChanged", p); }
    // Renames as "<old>><new>" after the folder.
    void FolderContentsChanged(const wchar_t* p, const FileRenames& renamed, const FolderListing&) override
    {
        std::wstring names;
        // The comma goes before every pair but the first: a to b and c to d give "a>b,c>d".
        for (const auto& r : renamed)
            names += (names.empty() ? L"" : L",") + std::wstring(r.first.GetString()) + L">" + r.second.GetString();
        // Null rather than an empty string, which would make Add write a trailing comma.
        Add(L"FolderContentsChanged", p, renamed.empty() ? nullptr : names.c_str());
    }
    void SpareNotify1() override { Add(L"SpareNotify1"); }
    void SpareNotify2() override { Add(L"SpareNotify2"); }
    void DriveAdded(const wchar_t* p) override { Add(L"DriveAdded", p); }
    void DriveRemoved(const wchar_t* p) override { Add(L"DriveRemoved", p); }
    void MediaInserted(const wchar_t* p) override { Add(L"MediaInserted", p); }
    void MediaRemoved(const wchar_t* p) override { Add(L"MediaRemoved", p); }

private:
    void Add(const wchar_t* op, const wchar_t* a = nullptr, const wchar_t* b = nullptr)
    {
        // With prefix "1:", a rename of x to y is logged as "1:FileRenamed(x,y)".
        m_log.push_back(m_prefix + op + L"(" + (a ? a : L"") + (b ? std::wstring(L",") + b : L"") + L")");
    }
    // Held by reference, so the log must outlive the listener.
    std::vector<std::wstring>& m_log;
    std::wstring m_prefix;
};
