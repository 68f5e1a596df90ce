// The property pages on the screen the device has (240x320 turned to 320x240 on one device, 480x640 on
// another): every control inside its page and above the tabs; screenshots of the file, folder and
// cluster-chain pages.
#include "DialogScript.h"
#include "SheetScreens.h"
#include "explorer/dialogs/PropertySheets.h"
#include "explorer/panels/IconProvider.h"
#include "explorer/panels/ItemTexts.h"
#include "explorer/resources/PropertyPagesIds.h"
#include "explorer/storage/Dsk.h"
#include "explorer/storage/FATHelper.h"
#include "explorer/storage/FSUtil.h"
#include "platform/shell/DeviceScreen.h"
#include "platform/testing/GuiDriver.h"
#include "platform/wince/DeviceDisplay.h"

#include <gtest/gtest.h>
#include <string>

using namespace dialog_script;

namespace {

HWND ShownPage(HWND sheet)
{
    return sheet_screens::ShownPage(sheet, IDC_PROP_OK);
}

void CheckAndCapture(HWND sheet, int index, const std::wstring& name)
{
    sheet_screens::CheckAndCapturePage(sheet, index, IDC_PROP_OK, 400, L"properties-" + name);
}

// Shows the sheet of the path and captures both pages.
void CaptureSheet(const wchar_t* path, bool folder, const std::wstring& name)
{
    Script script;
    script.Add([&]() {
        HWND sheet = FindOwnWindow(L"Settings");
        if (!sheet || !ShownPage(sheet) || !IsWindowEnabled(GetDlgItem(ShownPage(sheet), IDC_PROP_OK))) return false;
        CheckAndCapture(sheet, 0, name);
        CheckAndCapture(sheet, 1, name + L"-clusters");
        PostMessageW(ShownPage(sheet), WM_COMMAND, MAKEWPARAM(IDC_PROP_CANCEL, BN_CLICKED), 0);
        return true;
    });
    if (folder)
        ShowFolderProperties(path);
    else
        ShowFileProperties(path, nullptr);
    EXPECT_TRUE(script.Done());
}

TEST(PropertyScreens, FileFolderAndClusterPages)
{
    ResetSettings();
    CeStartDeviceScreen();
    CDsk::Initialize();
    CFSUtil::Initialize();
    CFATHelper::Initialize();
    CreateIconProvider();
    LoadFormatStrings();
    const bool turn = GetSystemMetrics(SM_CXSCREEN) == 240;
    CreateDirectoryW(L"\\Storage Card\\Pictures", nullptr);
    HANDLE file = CreateFileW(L"\\Storage Card\\Pictures\\holiday.jpg", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                              nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    std::string bytes(70000, 'p');
    DWORD written = 0;
    WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
    CloseHandle(file);
    // Wine's virtual desktop turns once and cannot turn back: portrait first.
    for (int pass = 0; pass < (turn ? 2 : 1); ++pass) {
        if (pass == 1) {
            ASSERT_EQ(DISP_CHANGE_SUCCESSFUL, sheet_screens::Turn(CE_DMDO_90));
            testing_support::PumpMessagesFor(800);
        }
        CaptureSheet(L"\\Storage Card\\Pictures\\holiday.jpg", false, L"file");
        CaptureSheet(L"\\Storage Card\\Pictures", true, L"folder");
        CaptureSheet(L"\\", true, L"device");
    }
    DeleteFileW(L"\\Storage Card\\Pictures\\holiday.jpg");
    RemoveDirectoryW(L"\\Storage Card\\Pictures");
    DestroyIconProvider();
    CFATHelper::Finalize();
    CFSUtil::Finalize();
    CDsk::Finalize();
}

} // namespace
