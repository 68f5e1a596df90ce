// End to end with raw FAT access on: tree A reads a card made by mkfs.fat through its image. The program's
// own new folder and paste on the card stay in the tree after View > Refresh, and the image read back by
// fsck.fat and mtools holds them; a card whose folder another program filled past its room is said to have an
// out-of-date image, once, until the image is current again.
#include "explorer/app/tests/FerrovaneProgramTest.h"
#include "platform/testing/HostCommand.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

const wchar_t kCard[] = L"Raw Card";
const wchar_t kCardFolder[] = L"\\Raw Card";
const char kImageName[] = "rawcard.img";
const wchar_t kSource[] = L"\\Temp\\rawsrc";
constexpr UINT kViewId = 0xE900, kTreeAId = 1001, kListAId = 1003;
constexpr UINT kNewFolderCommand = 33002;
constexpr UINT kBoxClose = 1014;

std::wstring Text(HWND window)
{
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class RawCardView : public FerrovaneProgramTest {
protected:
    void SetUp() override
    {
        FerrovaneProgramTest::SetUp();
        m_image = HostDeviceHome() + "/" + kImageName;
        m_hostFolder = HostDeviceRoot() + "/Raw Card";
        // A 1 MB FAT12 card: small enough for another program to fill it at once.
        Host("rm -f " + ShellQuote(m_image) + " " + ShellQuote(m_image + ".sync") +
             " && mkfs.fat -C -F 12 -n RAWCARD " + ShellQuote(m_image) + " 1024 >/dev/null");
        ASSERT_TRUE(AttachCard(kCard, L"DSK6:", std::wstring(kImageName, kImageName + sizeof(kImageName) - 1)));
        WriteRegDword(1, kFerrovaneProfile, L"UseFATFS", HKEY_LOCAL_MACHINE);
        WriteRegDword(1, kFerrovaneProfile, L"MainViewAddressbar", HKEY_LOCAL_MACHINE);
        DeleteTree(kSource);
        CreateDirectoryW(kSource, nullptr);
        RememberFolder(kSource);
    }
    void TearDown() override
    {
        FerrovaneProgramTest::TearDown();
        DetachCard(kCard);
        RunHostCommand("rm -f " + ShellQuote(m_image) + " " + ShellQuote(m_image + ".sync"));
        DeleteTree(kSource);
    }

    static void Host(const std::string& command)
    {
        std::string output;
        ASSERT_EQ(0, RunHostCommand(command, &output)) << command << "\n" << output;
    }

    HWND View() const { return GetDlgItem(m_frame, kViewId); }
    HWND TreeA() const { return GetDlgItem(View(), kTreeAId); }
    HWND ListA() const { return GetDlgItem(View(), kListAId); }


    // The labels of the tree node's children, in their order.
    std::vector<std::wstring> Children(HWND tree, HTREEITEM node) const
    {
        std::vector<std::wstring> names;
        for (auto child = (HTREEITEM)SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)node); child;
             child = (HTREEITEM)SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)child))
            names.push_back(NodeText(tree, child));
        return names;
    }

    // Tree A's selected node when it is the card's, else null.
    HTREEITEM CardNode() const
    {
        const auto node = (HTREEITEM)SendMessageW(TreeA(), TVM_GETNEXTITEM, TVGN_CARET, 0);
        return node && NodeText(TreeA(), node) == kCard ? node : nullptr;
    }

    // The folders tree A shows under the card's node; none when the card's node is not selected.
    std::vector<std::wstring> CardNodeChildren() const
    {
        const HTREEITEM node = CardNode();
        return node ? Children(TreeA(), node) : std::vector<std::wstring>();
    }

    static bool Holds(const std::vector<std::wstring>& names, const wchar_t* name)
    {
        for (const std::wstring& n : names)
            if (n == name) return true;
        return false;
    }

    static std::string Listed(const std::vector<std::wstring>& names)
    {
        std::wstring all;
        for (const std::wstring& n : names) all += n + L"; ";
        return testing::PrintToString(all);
    }

    // Starts the program and opens the card in list A, which tree A follows; the list lists that many rows.
    void StartOnCard(LRESULT rows)
    {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(OpenInList(ListA(), kCardFolder, rows));
        PumpMessagesFor(300);
        ASSERT_TRUE(WaitUntil([&] { return CardNode() != nullptr; })) << "tree A follows the list onto the card";
    }

    void Refresh() { ASSERT_TRUE(PickMenuItem(m_frame, L"View", L"Refresh")); }

    void Key(HWND window, UINT key)
    {
        PostMessageW(window, WM_KEYDOWN, key, 1);
        PostMessageW(window, WM_KEYUP, key, 0xC0000001);
        PumpMessagesFor(150);
    }

    // The image read back by fsck.fat and mtools: sound, and its root lists the names.
    void ExpectImageHolds(const std::vector<std::string>& names)
    {
        Host("fsck.fat -n " + ShellQuote(m_image) + " >/dev/null");
        std::string listing;
        ASSERT_EQ(0, RunHostCommand("MTOOLS_SKIP_CHECK=1 mdir -b -i " + ShellQuote(m_image) + " ::/", &listing));
        for (const std::string& name : names)
            EXPECT_NE(std::string::npos, listing.find("/" + name + "/")) << name << " in\n" << listing;
    }

    std::string m_image, m_hostFolder;
};

} // namespace

// New Folder on the card and a folder pasted onto it are read back through the image by View > Refresh.
TEST_F(RawCardView, TheProgramsOwnWritesStayInTheRawTreeAfterRefresh)
{
    CreateDirectoryW(L"\\Temp\\rawsrc\\Album", nullptr);
    HANDLE file =
        CreateFileW(L"\\Temp\\rawsrc\\Album\\photo.jpg", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD put = 0;
    WriteFile(file, std::string(9000, 'p').data(), 9000, &put, nullptr);
    CloseHandle(file);
    Host("mkdir -p " + ShellQuote(m_hostFolder + "/Kept"));
    ASSERT_NO_FATAL_FAILURE(StartOnCard(2));
    EXPECT_EQ(std::vector<std::wstring>{L"Kept"}, CardNodeChildren());

    // New Folder from the toolbar command, its name kept with Enter.
    ASSERT_TRUE(ActivateList(ListA()));
    PostMessageW(m_frame, WM_COMMAND, MAKEWPARAM(kNewFolderCommand, 0), 0);
    ASSERT_TRUE(WaitUntil([] { return Exists(L"\\Raw Card\\New Folder"); })) << "New Folder made \"New Folder\"";
    ASSERT_TRUE(WaitUntil([&] { return FindWindowExW(ListA(), nullptr, L"Edit", nullptr) != nullptr; }));
    // Typed, as the user does: the card folder read again after the new folder may have opened the edit again.
    TypeKey(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return FindWindowExW(ListA(), nullptr, L"Edit", nullptr) == nullptr; }))
        << "Return ended the name's edit";
    Refresh();
    EXPECT_TRUE(WaitUntil([&] { return Holds(CardNodeChildren(), L"New Folder"); }))
        << "after Refresh tree A lists " << Listed(CardNodeChildren());

    // A folder copied from the device's memory and pasted onto the card.
    ASSERT_TRUE(OpenInList(ListA(), kSource, 2));
    PumpMessagesFor(300);
    ASSERT_TRUE(ActivateList(ListA()));
    Key(ListA(), VK_END);
    ASSERT_TRUE(PickMenuItem(m_frame, L"Edit", L"Copy"));
    ASSERT_TRUE(OpenInList(ListA(), kCardFolder, 3));
    PumpMessagesFor(300);
    ASSERT_TRUE(ActivateList(ListA()));
    ASSERT_TRUE(PickMenuItem(m_frame, L"Edit", L"Paste"));
    ASSERT_TRUE(WaitUntil([] { return ReadFileBytes(L"\\Raw Card\\Album\\photo.jpg").size() == 9000; }))
        << "the paste arrived whole";
    Refresh();
    EXPECT_TRUE(WaitUntil([&] {
        const std::vector<std::wstring> names = CardNodeChildren();
        return Holds(names, L"New Folder") && Holds(names, L"Album") && Holds(names, L"Kept");
    })) << "after Refresh tree A lists " << Listed(CardNodeChildren());
    EXPECT_EQ(nullptr, WaitForMessageBox(500)) << "no box: the image was current";
    ExpectImageHolds({"New Folder", "Album", "Kept"});
    EXPECT_EQ(0, Exit());
}

// Another program fills the card's folder past its room: the raw walk says once that the image is out of date
// and lists the folder; once the folder fits again the image is current, and the next time it falls behind
// the user is told again.
TEST_F(RawCardView, AnOutOfDateImageIsSaidOncePerSpell)
{
    Host("mkdir -p " + ShellQuote(m_hostFolder + "/Kept"));
    ASSERT_NO_FATAL_FAILURE(StartOnCard(2));
    EXPECT_EQ(nullptr, WaitForMessageBox(300)) << "the card's image is current";
    const std::string outside = ShellQuote(m_hostFolder + "/from outside.bin");

    for (int spell = 1; spell <= 2; ++spell) {
        SCOPED_TRACE(testing::Message() << "spell " << spell);
        Host("head -c 1100000 /dev/zero > " + outside);
        Refresh();
        const HWND box = WaitForMessageBox(kPatientMs);
        ASSERT_TRUE(box) << "the refresh tells that the image is out of date";
        const std::wstring text = Text(GetDlgItem(box, 1020));
        EXPECT_NE(std::wstring::npos, text.find(L"'Raw Card'")) << testing::PrintToString(text);
        EXPECT_NE(std::wstring::npos, text.find(L"cannot be brought in step with its folder"))
            << testing::PrintToString(text);
        SendMessageW(GetDlgItem(box, kBoxClose), BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }));
        EXPECT_TRUE(WaitUntil([&] { return Holds(CardNodeChildren(), L"Kept"); }))
            << "the card is listed from its folder: " << Listed(CardNodeChildren());

        Refresh();
        SyncWithProgram();
        EXPECT_EQ(nullptr, WaitForMessageBox(1500)) << "said once, not at every refresh";

        Host("rm " + outside);
        Refresh();
        SyncWithProgram();
        EXPECT_EQ(nullptr, WaitForMessageBox(1500)) << "the image is current again";
        ExpectImageHolds({"Kept"});
    }
    EXPECT_EQ(0, Exit());
}

// The program's first look at anything is the card: started on it, the card's image is made from its folder
// before any other card call ran, and the raw tree and the list show it without a box.
TEST_F(RawCardView, StartsOnTheCardAsItsFirstFolder)
{
    Host("mkdir -p " + ShellQuote(m_hostFolder + "/Kept"));
    RememberFolder(kCardFolder);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(WaitUntil([&] { return SendMessageW(ListA(), LVM_GETITEMCOUNT, 0, 0) == 2; }))
        << "the list shows the card's folder and its way up";
    EXPECT_TRUE(WaitUntil([&] { return Holds(CardNodeChildren(), L"Kept"); }))
        << "tree A lists " << Listed(CardNodeChildren());
    EXPECT_EQ(nullptr, WaitForMessageBox(500)) << "no box: the image was made";
    ExpectImageHolds({"Kept"});
    EXPECT_EQ(0, Exit());
}
