// What the file-operation tests share: scripted message-box answers, files written and read through the
// device, host checks, a Cancel pressed in a progress window.
#pragma once
#include "explorer/panels/FSGUI.h"
#include "explorer/panels/RecycleBin.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace fileops_test {

struct ShownBox {
    int type;
    std::wstring text, title, subtitle;
};

// Answers the boxes from the front of answers (then with fallback) and records each.
void ScriptBoxes(std::vector<int> answers, int fallback = IDYES);
const std::vector<ShownBox>& Boxes();
// TRUE when a recorded box's text holds the part.
bool BoxSaid(const std::wstring& part);

std::string Pattern(size_t size, unsigned seed);
void PutFile(const std::wstring& path, const std::string& bytes);
std::string FileBytes(const std::wstring& path, bool* exists = nullptr);
bool Exists(const std::wstring& path);
// Unix path of a device path.
std::string HostPath(const std::wstring& devicePath);
// Runs a host command; its status (0 is success) and output.
int Host(const std::string& command, std::string* output = nullptr);
// Removes a device folder and everything in it (through the host, read-only files included).
void RemoveTree(const std::wstring& devicePath);
// Names in a device folder, sorted.
std::vector<std::wstring> Listing(const std::wstring& folder);
// No entry of the folder is an operation's work folder or work file ("fv....tmp").
bool NoTemporaryFiles(const std::wstring& folder);

// Another program holds the file open without sharing while the object lives.
class HeldFile {
public:
    explicit HeldFile(const std::wstring& path);
    ~HeldFile();
    bool Held() const { return m_held; }

private:
    PROCESS_INFORMATION m_process = {};
    HANDLE m_release;
    bool m_held = false;
};

// Presses Cancel in the progress window this thread shows (posts the click); FALSE when none is shown.
bool PressCancel();

// A fresh work folder below \Temp, the bin in \Temp\fo-bin, the profile's shred settings at their defaults,
// one CFSGUI and one CRecycleBin.
class FileOpsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::wstring Work(const std::wstring& name = std::wstring()) const;

    CFSGUI m_fsgui;
    CRecycleBin m_bin;
    std::wstring m_work;
};

} // namespace fileops_test
