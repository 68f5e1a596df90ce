// The program clipboard store: modes, the two lists, what paste and delete hand on, and the dump notices.
#include "explorer/core/ClipboardStore.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/Settings.h"
#include "platform/testing/TestDevice.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <string>

namespace {

// Records each hand-over as "<operation>(<paths>|<folder>)".
class RecordingTarget : public CClipboardTarget {
public:
    BOOL CopySelection(const CArrayClip& items, const CString& folder, BOOL move) override
    {
        return Record(move ? L"move" : L"copy", items, folder);
    }
    BOOL CreateShortcuts(const CArrayClip& items, const CString& folder) override
    {
        return Record(L"shortcuts", items, folder);
    }
    BOOL DeleteSelection(const CArrayClip& items) override { return Record(L"delete", items, L""); }
    BOOL RecycleSelection(const CArrayClip& items) override { return Record(L"recycle", items, L""); }

    // Holds the calls and their arguments in order, so one comparison checks both.
    std::wstring calls;

private:
    BOOL Record(const wchar_t* op, const CArrayClip& items, const CString& folder)
    {
        calls += op;
        calls += L"(";
        // Marks each entry as folder or file and ends it with a blank, so copying a file and a
        // folder reads "copy(f:\a d:\b |\Temp) ".
        for (const ClipItem& item : items) calls += (item.kind == eClipFolder ? L"d:" : L"f:") + std::wstring(item.path) + L" ";
        calls += L"|" + std::wstring(folder) + L") ";
        // Reports success for every hand-over, so a FALSE from the store in these tests is its own
        // refusal.
        return TRUE;
    }
};

class ClipboardStoreTest : public ::testing::Test {
protected:
    void SetUp() override { store.SetTarget(&target); }
    void CopyTwo(bool cut)
    {
        // The mode is set before the adds, because entries added in no mode are dropped.
        cut ? store.BeginCut() : store.BeginCopy();
        store.AddFile(L"\\My Documents\\a.txt");
        store.AddFolder(L"\\My Documents\\Sub\\");
    }
    CClipboardStore store;
    RecordingTarget target;
};

} // namespace

TEST_F(ClipboardStoreTest, PasteAfterCopyStaysPasteableAndAfterCutEmptiesTheStore)
{
    CopyTwo(false);
    EXPECT_EQ(2, store.GetPasteCount());
    EXPECT_TRUE(store.Paste(L"\\Temp"));
    EXPECT_TRUE(store.Paste(L"\\Temp2"));
    EXPECT_EQ(eClipCopy, store.GetMode());
    EXPECT_EQ(L"copy(f:\\My Documents\\a.txt d:\\My Documents\\Sub |\\Temp) "
              L"copy(f:\\My Documents\\a.txt d:\\My Documents\\Sub |\\Temp2) ", target.calls)
        << "a folder is stored without its trailing backslash";

    target.calls.clear();
    // The cut starts a new list: the expected move names two entries, not four.
    CopyTwo(true);
    EXPECT_TRUE(store.Paste(L"\\Temp"));
    EXPECT_EQ(L"move(f:\\My Documents\\a.txt d:\\My Documents\\Sub |\\Temp) ", target.calls);
    EXPECT_EQ(eClipEmpty, store.GetMode());
    EXPECT_EQ(0, store.GetPasteCount());
    EXPECT_FALSE(store.Paste(L"\\Temp")) << "nothing left to paste";
}

TEST_F(ClipboardStoreTest, ShortcutsAfterCutEmptyTheStoreAfterCopyKeepIt)
{
    CopyTwo(false);
    store.PasteShortcuts(L"\\Windows");
    EXPECT_EQ(2, store.GetPasteCount());
    CopyTwo(true);
    store.PasteShortcuts(L"\\Windows");
    EXPECT_EQ(0, store.GetPasteCount());
    // Each recorded call contains exactly one "|", so counting them counts the calls: the copy and
    // the cut both reached the target.
    EXPECT_EQ(2u, std::count(target.calls.begin(), target.calls.end(), L'|'));
}

TEST_F(ClipboardStoreTest, ASelectionEndsTheCopyStateButKeepsTheClipEntries)
{
    CopyTwo(false);
    store.BeginSelection();
    store.AddFile(L"\\x.bin");
    // The paste count follows the mode, not the list: the two copied entries are still there but
    // can no longer be pasted.
    EXPECT_EQ(0, store.GetPasteCount());
    EXPECT_EQ(2, store.GetClipList().GetSize());
    EXPECT_FALSE(store.Paste(L"\\Temp"));
    EXPECT_TRUE(store.RecycleSelection());
    // Recycling does not empty the selection, so the same file is handed on a second time.
    EXPECT_TRUE(store.DeleteSelection());
    EXPECT_EQ(L"recycle(f:\\x.bin |) delete(f:\\x.bin |) ", target.calls);

    store.BeginCopy();
    EXPECT_FALSE(store.DeleteSelection()) << "a copy ends the selection state";
}

TEST_F(ClipboardStoreTest, AddsBeforeAnyBeginAreDropped)
{
    store.AddFile(L"\\a");
    store.AddFolder(L"\\b");
    EXPECT_EQ(0, store.GetClipList().GetSize());
    EXPECT_EQ(0, store.GetSelectionList().GetSize());
    EXPECT_FALSE(store.DeleteSelection());
    // The store refused by itself, without asking the target.
    EXPECT_EQ(L"", target.calls);
}

TEST(ClipboardStore, PublishesItselfWhileItLives)
{
    {
        // The inner block ends the store's life before the last check.
        CClipboardStore store;
        EXPECT_EQ(&store, GetClipboardStore());
    }
    EXPECT_EQ(nullptr, GetClipboardStore());
}

TEST(ClipboardStore, DumpWritesOneNoticePerEntry)
{
    const wchar_t* log = L"\\Temp\\clipdump.log";
    CreateDirectoryW(L"\\Temp", nullptr);
    // The log appends, and lines of an earlier run would satisfy the searches below.
    DeleteFileW(log);
    // The dump writes notices, which need this switch; it is set back at the end because the
    // settings are shared.
    GetGlobalSettings().m_bLogNotice = 1;
    OpenAppLog(log);
    CClipboardStore store;
    store.BeginCut();
    store.AddFolder(L"\\Storage Card\\");
    store.AddFile(L"\\f.txt");
    store.DumpClip();
    store.BeginSelection();
    store.AddFile(L"\\g.txt");
    // Entries of a selection are written with the same "Clip file:" label as those of the clip
    // list.
    store.DumpSelection();
    CloseAppLog();
    GetGlobalSettings().m_bLogNotice = 0;
    std::string text = testing_support::ReadFileBytes(log);
    // The "]: " ties the text to the start of a message, and the line end right after "Card" shows
    // that the trailing backslash is gone.
    size_t folder = text.find("]: Clip folder: \\Storage Card\r\n");
    size_t file = text.find("]: Clip file: \\f.txt\r\n");
    size_t selected = text.find("]: Clip file: \\g.txt\r\n");
    EXPECT_NE(std::string::npos, folder) << text;
    // The dump keeps the order in which the entries were added.
    EXPECT_LT(folder, file);
    EXPECT_LT(file, selected);
}
