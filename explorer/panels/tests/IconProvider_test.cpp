// The shared image lists: built-in icons, lookups by type, shortcuts, files that carry their own icon, and
// the type texts; refills never grow the lists.
#include "explorer/panels/IconProvider.h"

#include "TempFolder.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/Settings.h"
#include "platform/shell/Shortcut.h"
#include "platform/testing/Printers.h"

#include <gtest/gtest.h>

namespace {

class IconProvider : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetHiResFromScreenClass(1);
        GetProfileSettings().m_bPersonalizeFolderIcons = 1;
        ASSERT_TRUE(CreateIconProvider());
    }
    void TearDown() override { DestroyIconProvider(); }
};

int LargeCount()
{
    return ImageList_GetImageCount(GetPanelLargeImageList());
}

} // namespace

TEST_F(IconProvider, BuiltInIconsFillBothListsAtTheirSizes)
{
    EXPECT_EQ(eBuiltInIconCount, GetPanelImageCount());
    EXPECT_EQ(eBuiltInIconCount, LargeCount());
    int cx = 0, cy = 0;
    ImageList_GetIconSize(GetPanelSmallImageList(), &cx, &cy);
    EXPECT_EQ(16, cx);
    ImageList_GetIconSize(GetPanelLargeImageList(), &cx, &cy);
    EXPECT_EQ(32, cx);
    // Every built-in image was drawn: none is empty.
    for (int i = 0; i < eBuiltInIconCount; ++i) {
        HICON icon = ImageList_GetIcon(GetPanelSmallImageList(), i, ILD_NORMAL);
        EXPECT_NE(nullptr, icon) << i;
        if (icon) DestroyIcon(icon);
    }
    CIconProvider* provider = GetIconProvider();
    ASSERT_NE(nullptr, provider);
    EXPECT_EQ(GetPanelSmallImageList(), provider->GetSmallImageList()->GetSafeHandle());
    EXPECT_EQ(eIconFolder, provider->GetFolderIcon(L"\\My Documents", FALSE, 0));
    EXPECT_EQ(eIconFolderOpen, provider->GetFolderIcon(L"\\My Documents", TRUE, 0));
    EXPECT_EQ(5, provider->GetFolderIcon(L"\\My Documents", FALSE, eFolderIconSpecial));
}

TEST_F(IconProvider, TypesAreLookedUpOnceAndShortcutsShowTheirTargets)
{
    TempFolder folder(L"icons");
    const int before = GetPanelImageCount();
    EXPECT_EQ(eIconDefault, GetFileIconIndex(folder / L"noextension"));
    EXPECT_EQ(eIconZip, GetFileIconIndex(folder / L"archive.zip"));
    EXPECT_EQ(before, GetPanelImageCount()) << "no lookup for these";

    const int text = GetFileIconIndex(folder / L"a.txt");
    EXPECT_GE(text, eBuiltInIconCount);
    EXPECT_EQ(text, GetFileIconIndex(folder / L"b.txt"));
    EXPECT_EQ(before + 1, GetPanelImageCount());
    EXPECT_EQ(GetPanelImageCount(), LargeCount()) << "the lists grow together";
    EXPECT_EQ(eIconFailed, GetFileIconIndex(folder / L"c.unregistered"));
    EXPECT_EQ(text, LookupCachedIconIndex(L"z.txt"));
    EXPECT_EQ(eIconDefault, LookupCachedIconIndex(L"z.gif")) << "never looks up";

    // Shortcuts: quoted, quoted with arguments, bare; only the quotes are taken off.
    ASSERT_TRUE(CeSHCreateShortcut(folder / L"quoted.lnk", L"\"\\My Documents\\notes.txt\""));
    ASSERT_TRUE(CeSHCreateShortcut(folder / L"args.lnk", L"\"\\My Documents\\notes.txt\" -x"));
    ASSERT_TRUE(CeSHCreateShortcut(folder / L"bare.lnk", L"\\My Documents\\notes.txt"));
    for (const wchar_t* name : {L"quoted.lnk", L"args.lnk", L"bare.lnk"})
        EXPECT_EQ(text, GetFileIconIndex(folder / name)) << testing::PrintToString(CString(name));
    // Unreadable shortcuts and shortcut loops give 16.
    ASSERT_TRUE(folder.AddFile(L"empty.lnk"));
    ASSERT_TRUE(CeSHCreateShortcut(folder / L"loop1.lnk", folder / L"loop2.lnk"));
    ASSERT_TRUE(CeSHCreateShortcut(folder / L"loop2.lnk", folder / L"loop1.lnk"));
    EXPECT_EQ(eIconZip, GetFileIconIndex(folder / L"empty.lnk"));
    EXPECT_EQ(eIconZip, GetFileIconIndex(folder / L"loop1.lnk"));
    EXPECT_EQ(eIconZip, GetFileIconIndex(folder / L"missing.lnk"));
}

TEST_F(IconProvider, FilesWithTheirOwnIconAddItOnceEach)
{
    // Programs show their own icon ("%1"): each program once, however often the rows are filled.
    const int first = GetFileIconIndex(L"\\Windows\\viewer.exe");
    const int count = GetPanelImageCount();
    for (int refill = 0; refill < 50; ++refill) {
        EXPECT_EQ(first, GetFileIconIndex(L"\\Windows\\viewer.exe"));
        EXPECT_EQ(first, GetFileIconIndex(L"\\WINDOWS\\VIEWER.EXE")) << "the same file in other letters";
    }
    EXPECT_EQ(count, GetPanelImageCount());
    const int second = GetFileIconIndex(L"\\Windows\\peghelp.exe");
    EXPECT_NE(first, second);
    for (int refill = 0; refill < 50; ++refill) GetFileIconIndex(L"\\Windows\\peghelp.exe");
    EXPECT_EQ(count + 1, GetPanelImageCount());
    EXPECT_EQ(GetPanelImageCount(), LargeCount());
}

TEST_F(IconProvider, ArchiveEntriesAndTypeTexts)
{
    for (const wchar_t* name : {L"setup.exe", L"app.ICO", L"README"})
        EXPECT_EQ(eIconDefault, GetZipEntryIconIndex(name)) << testing::PrintToString(CString(name));
    const int text = GetZipEntryIconIndex(L"docs/a.txt");
    EXPECT_EQ(text, GetFileIconIndex(L"\\x.txt"));

    const struct {
        const wchar_t* name;
        const wchar_t* type;
    } cases[] = {
        {L"README", L"File"},           {L"setup.exe", L"Application"}, {L"core.dll", L"Application extension"},
        {L"a.zip", L"Zip archive"},     {L"link.lnk", L"Shortcut"},     {L"notes.txt", L"Text Document"},
        {L"page.html", L"HTML Document"}, {L"data.xyz", L".xyz File"},  {L"data.xyz", L".xyz File"},
    };
    for (const auto& c : cases) {
        CString type;
        GetFileTypeName(c.name, type);
        EXPECT_EQ(CString(c.type), type) << testing::PrintToString(CString(c.name));
    }
}

TEST(IconProviderLife, WithoutAProviderLookupsAnswerTheDefault)
{
    DestroyIconProvider();
    EXPECT_EQ(nullptr, GetIconProvider());
    EXPECT_EQ(nullptr, GetPanelSmallImageList());
    EXPECT_EQ(eIconDefault, GetFileIconIndex(L"\\a.txt"));
    CString type;
    GetFileTypeName(L"a.xyz", type);
    EXPECT_EQ(CString(L".xyz File"), type);
}
