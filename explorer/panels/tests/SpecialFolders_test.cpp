// The built-in folder icon of a path: device root, the device's special folders, those inside a card's
// My Documents, card roots, and plain folders.
#include "explorer/panels/SpecialFolders.h"

#include "explorer/core/Settings.h"
#include "explorer/storage/Dsk.h"
#include "explorer/storage/FSUtil.h"

#include "platform/testing/Printers.h"

#include <gtest/gtest.h>

namespace {

// Checks the icon number computed for a path, closed and open, with the personal-icons setting on
// and off. CDsk is initialized before CFSUtil and finalized after it. The setting is global, so it
// is put to 1 both before and after each test, whatever the test did to it.
class SpecialFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        CDsk::Initialize();
        CFSUtil::Initialize();
        ForgetSpecialFolderPaths();
        GetProfileSettings().m_bPersonalizeFolderIcons = 1;
    }
    void TearDown() override
    {
        GetProfileSettings().m_bPersonalizeFolderIcons = 1;
        CFSUtil::Finalize();
        CDsk::Finalize();
    }
};

// Gives a wide path as narrow text that can be streamed into a failure message.
std::string Text(const wchar_t* text)
{
    return ::testing::PrintToString(CString(text));
}

} // namespace

TEST_F(SpecialFolders, KindsOfTheDeviceAndOfTheCard)
{
    // Only the root (0, 1) and plain folders (2, 3) change their number when open. Case and a
    // trailing backslash make no difference: "\my documents\" is still 5. On the card the exact
    // folder name counts: "My Documents" gives 5, "Documents" gives 2. An empty path counts as a
    // plain folder.
    const struct {
        const wchar_t* path;
        int closed;
        int open;
    } cases[] = {
        {L"\\", 0, 1},
        {L"\\My Documents", 5, 5},
        {L"\\my documents\\", 5, 5},
        {L"\\My Documents\\My Music", 6, 6},      // the device's own: CSIDL 13
        {L"\\My Documents\\My Pictures", 7, 7},
        {L"\\My Documents\\My Videos", 9, 9},
        {L"\\My Documents\\Templates", 12, 12},
        {L"\\Windows", 8, 8},
        {L"\\Program Files", 10, 10},
        {L"\\Application Data", 11, 11},            // CSIDL 26
        {L"\\Storage Card", 4, 4},                  // a FAT16 card root
        {L"\\Storage Card\\My Documents", 5, 5},
        {L"\\Storage Card\\My Documents\\My Music", 6, 6},
        {L"\\STORAGE CARD\\My Documents\\My Pictures", 7, 7},
        {L"\\Storage Card\\Documents", 2, 3},
        {L"\\Temp", 2, 3},
        {L"\\Windows\\Start Menu", 2, 3},
        {L"", 2, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.closed, GetSpecialFolderKind(c.path, FALSE)) << Text(c.path);
        EXPECT_EQ(c.open, GetSpecialFolderKind(c.path, TRUE)) << Text(c.path) << " (open)";
    }
}

TEST_F(SpecialFolders, WithoutPersonalIconsEveryFolderIsPlain)
{
    // The first three paths have kinds 0, 5 and 4 while the setting is on; "\Temp" is plain either
    // way.
    GetProfileSettings().m_bPersonalizeFolderIcons = 0;
    for (const wchar_t* path : {L"\\", L"\\My Documents", L"\\Storage Card", L"\\Temp"}) {
        EXPECT_EQ(eFolderIconPlain, GetSpecialFolderKind(path, FALSE)) << Text(path);
        EXPECT_EQ(eFolderIconPlainOpen, GetSpecialFolderKind(path, TRUE)) << Text(path);
    }
}
