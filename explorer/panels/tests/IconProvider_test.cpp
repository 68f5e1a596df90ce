// The shared image lists: built-in icons, lookups by type, shortcuts, files that carry their own icon, and
// the type texts; refills never grow the lists.
#include "explorer/panels/IconProvider.h"
#include "explorer/panels/IconStrip.h"
#include "explorer/panels/ItemFilters.h"

#include "TempFolder.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/Settings.h"
#include "explorer/resources/PanelHelperIds.h"
#include "platform/shell/Shortcut.h"
#include "platform/testing/Printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace {

// Each test gets freshly built image lists. Lookups add images to the shared lists, so the exact
// counts checked below hold only when nothing is left over from an earlier test.
class IconProvider : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The screen class and the folder icon setting are put in place before the provider is
        // created, so that whatever reads them while the lists are built sees these values.
        SetHiResFromScreenClass(1);
        GetProfileSettings().m_bPersonalizeFolderIcons = 1;
        // A failure here skips the test body, while TearDown still runs.
        ASSERT_TRUE(CreateIconProvider());
    }
    void TearDown() override { DestroyIconProvider(); }
};

// Counts the large list on its own, to be compared with GetPanelImageCount: one index serves both
// lists, so they must stay the same length.
int LargeCount()
{
    return ImageList_GetImageCount(GetPanelLargeImageList());
}

// The pixels of a size x size square drawn over white by draw(dc).
template <class Draw>
std::vector<DWORD> DrawnOverWhite(int size, Draw draw)
{
    BITMAPINFO info = {};
    // The negative height makes the rows run from the top down. At 32 bits a pixel the rows have
    // no padding, so the square is exactly size * size DWORDs in one block.
    info.bmiHeader = {sizeof(info.bmiHeader), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, size, size};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    draw(dc);
    // GDI may hold drawing calls back in a batch. The bits are read directly from memory next, so
    // the batch has to be carried out first.
    GdiFlush();
    // The pixels are copied out because the section's memory goes away with the bitmap.
    std::vector<DWORD> pixels(static_cast<const DWORD*>(bits), static_cast<const DWORD*>(bits) + size * size);
    // A bitmap cannot be deleted while it is selected into a device context, so the old one is put
    // back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

// Width and height are single bytes, as in the resource format, so a 256 pixel image can only be
// written as 0.
struct DirectoryEntry {
    BYTE width, height;
    WORD bits, id;
};

// An icon group directory as resources hold it.
std::vector<BYTE> IconDirectory(std::initializer_list<DirectoryEntry> entries, WORD type = 1)
{
    // The header is three little-endian words: a reserved 0, the type (1 for icons, 2 for cursors)
    // and the number of entries. The single bytes used here limit the count to 255.
    std::vector<BYTE> bytes = {0, 0, static_cast<BYTE>(type), 0, static_cast<BYTE>(entries.size()), 0};
    for (const DirectoryEntry& e : entries) {
        // An entry is 14 bytes: width, height, colour count, a reserved byte, planes, bits, a
        // four-byte data size and the image id. The id goes low byte first, so 300 (0x012C) is
        // stored as 2C 01.
        const BYTE entry[14] = {e.width, e.height, 0, 0, 1, 0, static_cast<BYTE>(e.bits), 0, 0x28, 4, 0, 0,
                                static_cast<BYTE>(e.id), static_cast<BYTE>(e.id >> 8)};
        bytes.insert(bytes.end(), entry, entry + sizeof entry);
    }
    return bytes;
}

} // namespace

TEST(IconStrip, PicksTheImageOfExactlyTheSizeWithThirtyTwoBits)
{
    // The 16 pixel image comes first with 8 bits and then with 32, so taking the first match by
    // size would give 3 instead of 4. The block is 6 + 5 * 14 = 76 bytes long.
    const std::vector<BYTE> mixed =
        IconDirectory({{32, 32, 32, 7}, {16, 16, 8, 3}, {16, 16, 32, 4}, {0, 0, 32, 300}, {48, 48, 8, 9}});
    const std::vector<BYTE> eightBitOnly = IconDirectory({{16, 16, 8, 5}, {32, 32, 4, 6}});
    const std::vector<BYTE> cursors = IconDirectory({{16, 16, 32, 4}}, 2);
    const struct {
        const char* what;
        const std::vector<BYTE>& group;
        DWORD cut;  // bytes left off the end
        int size;
        UINT id;
    } cases[] = {
        {"16 with 8 and 32 bits", mixed, 0, 16, 4},
        {"32", mixed, 0, 32, 7},
        {"256 is written as 0", mixed, 0, 256, 300},
        {"48 at 8 bits only: that image, which the strip then leaves clear", mixed, 0, 48, 9},
        {"no image of the size", mixed, 0, 24, 0},
        {"no 32-bit image", eightBitOnly, 0, 16, 5},
        {"last entry cut short", mixed, 1, 48, 0},
        {"header cut short", mixed, static_cast<DWORD>(mixed.size() - 5), 16, 0},
        {"a cursor group", cursors, 0, 16, 0},
        {"size 0", mixed, 0, 0, 0},
    };
    // The cut shortens only the length passed, not the data. Cutting 1 byte leaves 75, so the
    // fifth entry, the 48 pixel one, is incomplete and must not be used; cutting 76 - 5 = 71
    // leaves 5 bytes, one short of the header.
    for (const auto& c : cases)
        EXPECT_EQ(c.id, PickIconImage(c.group.data(), static_cast<DWORD>(c.group.size() - c.cut), c.size)) << c.what;
    // A null group must give 0 even when the length passed with it claims 20 bytes.
    EXPECT_EQ(0u, PickIconImage(nullptr, 20, 16));
}

TEST_F(IconProvider, BuiltInImagesLookLikeTheirIcons)
{
    // The lists are filled from strips; each image must draw as its icon does, edges and shadows included.
    const struct {
        int index;
        UINT icon;
    } cases[] = {{eIconFolder, IDI_PANE_FOLDER}, {eIconDefault, IDI_PANE_FILE}, {eIconRecycleBin, IDI_PANE_RECYCLE_BIN},
                 {eIconRegValue + 1, IDI_PANE_REG_DWORD}};
    for (HIMAGELIST list : {GetPanelSmallImageList(), GetPanelLargeImageList()}) {
        int size = 0, height = 0;
        ImageList_GetIconSize(list, &size, &height);
        for (const auto& c : cases) {
            // The icon is loaded at the list's own size, so no scaling blurs the comparison. It is
            // loaded without LR_SHARED, so it belongs to the test and is destroyed after both
            // drawings.
            HICON icon = static_cast<HICON>(
                LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(c.icon), IMAGE_ICON, size, size, 0));
            ASSERT_NE(nullptr, icon) << c.index;
            // Both pictures are drawn over the same white ground, so half-transparent edges and
            // shadows blend alike and a lost alpha channel shows up as differing pixels.
            auto expected = DrawnOverWhite(size, [&](HDC dc) { DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL); });
            auto drawn = DrawnOverWhite(size, [&](HDC dc) { ImageList_Draw(list, c.index, dc, 0, 0, ILD_TRANSPARENT); });
            DestroyIcon(icon);
            int differing = 0;
            for (size_t i = 0; i < drawn.size(); ++i) {
                const DWORD a = drawn[i], b = expected[i];
                // Blue, green and red are compared one by one, and the top byte is ignored. A
                // difference of up to 2 in a channel passes as blending rounding; the break counts
                // a pixel once even when several channels differ.
                for (int shift : {0, 8, 16})
                    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2) {
                        ++differing;
                        break;
                    }
            }
            EXPECT_EQ(0, differing) << "image " << c.index << " at " << size << " px";
            // The count of pixels equal to the first one reaches the full number only when the
            // whole square has one colour.
            EXPECT_NE(std::count(drawn.begin(), drawn.end(), drawn[0]), static_cast<long>(drawn.size()))
                << "image " << c.index << " is not blank";
        }
        // Every built-in icon was read: an image in another format would leave its place one flat colour.
        for (int index = 0; index < eBuiltInIconCount; ++index) {
            auto drawn = DrawnOverWhite(size, [&](HDC dc) { ImageList_Draw(list, index, dc, 0, 0, ILD_TRANSPARENT); });
            EXPECT_NE(std::count(drawn.begin(), drawn.end(), drawn[0]), static_cast<long>(drawn.size()))
                << "image " << index << " at " << size << " px is one flat colour";
        }
    }
}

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
        // ImageList_GetIcon makes a new icon that the caller owns, hence the DestroyIcon below.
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
    // The count is taken before any lookup, so the checks below can tell an image that was added
    // from one that was already there.
    const int before = GetPanelImageCount();
    EXPECT_EQ(eIconDefault, GetFileIconIndex(folder / L"noextension"));
    EXPECT_EQ(eIconZip, GetFileIconIndex(folder / L"archive.zip"));
    EXPECT_EQ(before, GetPanelImageCount()) << "no lookup for these";

    // The first .txt lookup adds an image behind the built-in ones; b.txt must then reuse it. That
    // is why the count rises by 1 for two files.
    const int text = GetFileIconIndex(folder / L"a.txt");
    EXPECT_GE(text, eBuiltInIconCount);
    EXPECT_EQ(text, GetFileIconIndex(folder / L"b.txt"));
    EXPECT_EQ(before + 1, GetPanelImageCount());
    EXPECT_EQ(GetPanelImageCount(), LargeCount()) << "the lists grow together";
    EXPECT_EQ(eIconFailed, GetFileIconIndex(folder / L"c.unregistered"));
    // z.txt was never asked for, yet it gets the text image because the answer is kept by
    // extension. No .gif was looked up before, so z.gif falls back to the default.
    EXPECT_EQ(text, LookupCachedIconIndex(L"z.txt"));
    EXPECT_EQ(eIconDefault, LookupCachedIconIndex(L"z.gif")) << "never looks up";

    // Shortcuts: quoted, quoted with arguments, bare; only the quotes are taken off.
    ASSERT_TRUE(CeSHCreateShortcut(folder / L"quoted.lnk", L"\"\\My Documents\\notes.txt\""));
    ASSERT_TRUE(CeSHCreateShortcut(folder / L"args.lnk", L"\"\\My Documents\\notes.txt\" -x"));
    ASSERT_TRUE(CeSHCreateShortcut(folder / L"bare.lnk", L"\\My Documents\\notes.txt"));
    // The targets are .txt files, so the shortcuts must give the index already found for a.txt.
    // Arguments or quotes left on the path would spoil its extension and change the answer.
    for (const wchar_t* name : {L"quoted.lnk", L"args.lnk", L"bare.lnk"})
        EXPECT_EQ(text, GetFileIconIndex(folder / name)) << testing::PrintToString(CString(name));
    // A folder's shortcut shows the folder, also when the folder's name has a dot or none.
    ASSERT_TRUE(folder.AddFolder(L"v1.2"));
    // The target is quoted by hand. A folder named v1.2 would pass for a file of type ".2" if the
    // extension were judged before the folder attribute.
    CString dotted = L"\"";
    dotted += folder / L"v1.2";
    dotted += L"\"";
    ASSERT_TRUE(CeSHCreateShortcut(folder / L"docs.lnk", L"\\My Documents"));
    ASSERT_TRUE(CeSHCreateShortcut(folder / L"dotted.lnk", dotted));
    for (const wchar_t* name : {L"docs.lnk", L"dotted.lnk"})
        EXPECT_EQ(eIconFolder, GetFileIconIndex(folder / name)) << testing::PrintToString(CString(name));
    // Unreadable shortcuts and shortcut loops give 16.
    ASSERT_TRUE(folder.AddFile(L"empty.lnk"));
    // The two shortcuts name each other, so following targets without a limit would never end. The
    // second is created after the first has already been pointed at it; a target need not exist
    // yet.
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
    // The count is taken after the first lookup, so the 100 lookups in the loop must add nothing
    // at all.
    const int count = GetPanelImageCount();
    for (int refill = 0; refill < 50; ++refill) {
        EXPECT_EQ(first, GetFileIconIndex(L"\\Windows\\viewer.exe"));
        EXPECT_EQ(first, GetFileIconIndex(L"\\WINDOWS\\VIEWER.EXE")) << "the same file in other letters";
    }
    EXPECT_EQ(count, GetPanelImageCount());
    const int second = GetFileIconIndex(L"\\Windows\\peghelp.exe");
    EXPECT_NE(first, second);
    // A second program adds exactly one image, however many of these 50 refills follow, and the
    // large list must have grown with the small one.
    for (int refill = 0; refill < 50; ++refill) GetFileIconIndex(L"\\Windows\\peghelp.exe");
    EXPECT_EQ(count + 1, GetPanelImageCount());
    EXPECT_EQ(GetPanelImageCount(), LargeCount());
}

TEST_F(IconProvider, ArchiveEntriesAndTypeTexts)
{
    // An archive entry is known here by its name alone, so setup.exe and app.ICO get the default
    // image instead of one of their own, as does README, which has no extension.
    for (const wchar_t* name : {L"setup.exe", L"app.ICO", L"README"})
        EXPECT_EQ(eIconDefault, GetZipEntryIconIndex(name)) << testing::PrintToString(CString(name));
    const int text = GetZipEntryIconIndex(L"docs/a.txt");
    // The entry's path uses a forward slash, yet it shares the cached image of its type with
    // ordinary files.
    EXPECT_EQ(text, GetFileIconIndex(L"\\x.txt"));

    // data.xyz is listed twice on purpose: the second request must repeat the text ".xyz File"
    // that the first one produced for an unknown type.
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

// A name's type is its extension whatever its letters' case, as the list tells an archive ("BACKUP.ZIP" opens as
// one): the same type text and image for both spellings.
TEST_F(IconProvider, TypesIgnoreTheCaseOfTheExtension)
{
    TempFolder folder(L"icon case");
    const struct {
        const wchar_t* lower;
        const wchar_t* upper;
    } cases[] = {
        {L"a.zip", L"B.ZIP"}, {L"setup.exe", L"SETUP.EXE"}, {L"core.dll", L"CORE.Dll"},
        {L"link.lnk", L"LINK.LNK"}, {L"notes.txt", L"NOTES.TXT"},
    };
    for (const auto& c : cases) {
        CString lowerType, upperType;
        GetFileTypeName(c.lower, lowerType);
        GetFileTypeName(c.upper, upperType);
        EXPECT_EQ(lowerType, upperType) << testing::PrintToString(CString(c.upper));
    }
    // The item kind is checked beside the type text, so that an archive in capitals is not listed
    // with one type and opened as another.
    EXPECT_EQ(eItemZip, GetItemKind(FILE_ATTRIBUTE_NORMAL, L"B.ZIP"));
    // Neither file exists in the folder; the image follows from the name's extension alone.
    EXPECT_EQ(GetFileIconIndex(folder / L"a.zip"), GetFileIconIndex(folder / L"B.ZIP"));
    EXPECT_EQ(GetFileIconIndex(folder / L"a.txt"), GetFileIconIndex(folder / L"B.TXT"));
}

TEST(IconProviderLife, WithoutAProviderLookupsAnswerTheDefault)
{
    // This test does without the fixture and so has no provider. Destroying must be harmless when
    // there is nothing to destroy, and lookups must still answer: the default image, and a type
    // text made from the extension.
    DestroyIconProvider();
    EXPECT_EQ(nullptr, GetIconProvider());
    EXPECT_EQ(nullptr, GetPanelSmallImageList());
    EXPECT_EQ(eIconDefault, GetFileIconIndex(L"\\a.txt"));
    CString type;
    GetFileTypeName(L"a.xyz", type);
    EXPECT_EQ(CString(L".xyz File"), type);
}
