// Path helpers and the attribute filter, as tables of cases; the folder walker on a real folder.
#include "explorer/core/PathHelpers.h"

#include "platform/testing/Printers.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Just the attributes are filled in; the name stays empty, so this suits functions that decide by
// attributes or are given the name separately.
WIN32_FIND_DATAW Entry(DWORD attributes)
{
    WIN32_FIND_DATAW entry = {};
    entry.dwFileAttributes = attributes;
    return entry;
}

// Leaves an empty file behind. CREATE_ALWAYS also accepts a file that is left from an earlier run.
void MakeFile(const wchar_t* path, DWORD attributes = FILE_ATTRIBUTE_NORMAL)
{
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr);
    CloseHandle(h);
}

} // namespace

// Adding does nothing if a backslash is already there, and leaves an empty path empty so that it
// does not turn into the root. Removing takes off one backslash at most and never the root's only
// one.
TEST(PathHelpers, TrailingBackslashAndAppend)
{
    struct Case {
        const wchar_t* in;
        const wchar_t* added;
        const wchar_t* removed;
    } cases[] = {
        {L"", L"", L""},
        {L"\\", L"\\", L"\\"},
        {L"\\My Documents", L"\\My Documents\\", L"\\My Documents"},
        {L"\\My Documents\\", L"\\My Documents\\", L"\\My Documents"},
        {L"\\a\\\\", L"\\a\\\\", L"\\a\\"},
    };
    for (const Case& c : cases) {
        CString a = c.in, r = c.in;
        AddTrailingBackslash(a);
        RemoveTrailingBackslash(r);
        EXPECT_EQ(CString(c.added), a) << c.in;
        EXPECT_EQ(CString(c.removed), r) << c.in;
    }
    CString p = L"\\";
    // The separator is added only where needed, so appending to the root gives \Temp and not
    // \\Temp.
    AppendPathComponent(p, L"Temp");
    EXPECT_EQ(CString(L"\\Temp"), p);
    AppendPathComponent(p, L"x.txt");
    EXPECT_EQ(CString(L"\\Temp\\x.txt"), p);
    // A null component adds the separator alone.
    AppendPathComponent(p, nullptr);
    EXPECT_EQ(CString(L"\\Temp\\x.txt\\"), p);
}

// GetExtension cuts at the last dot of the whole string, whether or not a backslash follows it, so
// a bare file name gives the plainest result. GetNameWithoutExtension is stricter: a dot in first
// place starts no extension, and a folder keeps its full name.
TEST(PathHelpers, ExtensionsNamesAndParents)
{
    struct Ext {
        const wchar_t* path;
        const wchar_t* extension;
    } extensions[] = {
        {L"\\a\\report.tar.gz", L".gz"},
        {L"\\a\\README", L""},
        {L"\\my.folder\\README", L".folder\\README"},
        {L".profile", L".profile"},
    };
    for (const Ext& c : extensions) {
        CString e;
        GetExtension(c.path, e);
        EXPECT_EQ(CString(c.extension), e) << c.path;
    }

    struct Name {
        const wchar_t* name;
        DWORD attributes;
        const wchar_t* result;
    } names[] = {
        {L"report.tar.gz", FILE_ATTRIBUTE_NORMAL, L"report.tar"},
        {L".profile", FILE_ATTRIBUTE_NORMAL, L".profile"},
        {L"my.folder", FILE_ATTRIBUTE_DIRECTORY, L"my.folder"},
        {L"plain", FILE_ATTRIBUTE_NORMAL, L"plain"},
    };
    for (const Name& c : names) {
        CString r;
        GetNameWithoutExtension(c.name, Entry(c.attributes), r);
        EXPECT_EQ(CString(c.result), r) << c.name;
    }

    struct Parent {
        const wchar_t* path;
        const wchar_t* parent;
    } parents[] = {
        {L"\\Storage Card", L""},
        {L"\\Storage Card\\", L""},
        {L"\\a\\b", L"\\a"},
        {L"\\a\\b\\", L"\\a"},
        {L"\\a\\b\\c", L"\\a\\b"},
        {L"ab", L""},
        {L"\\", L""},
        {L"abc", L""},
    };
    for (const Parent& c : parents) {
        // Filled beforehand, because a path without a parent must clear the output and not leave
        // it as it was.
        CString p = L"junk";
        GetParentPath(c.path, p);
        EXPECT_EQ(CString(c.parent), p) << c.path;
    }

    EXPECT_EQ(nullptr, FindLastChar(nullptr, L'a'));
    const wchar_t* text = L"a\\b\\c";
    EXPECT_EQ(text + 3, FindLastChar(text, L'\\'));
    // The terminator counts as part of the text: the string has five characters, so the search
    // returns the position just after them, as wcsrchr does.
    EXPECT_EQ(text + 5, FindLastChar(text, L'\0'));
}

// Folders pass without eFilterFiles, while files need it. On top of that, hidden, system, ROM and
// read-only entries each need their own bit: a hidden folder fails with mask 0, and a read-only
// file fails with eFilterFiles alone.
TEST(PathHelpers, AttributeFilter)
{
    struct Case {
        DWORD attributes;
        DWORD mask;
        BOOL passes;
    } cases[] = {
        {FILE_ATTRIBUTE_DIRECTORY, 0, TRUE},
        {FILE_ATTRIBUTE_NORMAL, 0, FALSE},
        {FILE_ATTRIBUTE_ARCHIVE, eFilterFiles, TRUE},
        {FILE_ATTRIBUTE_SYSTEM, eFilterFiles, FALSE},
        {FILE_ATTRIBUTE_SYSTEM, eFilterFiles | eFilterSystem, TRUE},
        {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY, 0, FALSE},
        {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY, eFilterHidden, TRUE},
        {0x40, eFilterFiles, FALSE},
        {0x40, eFilterFiles | eFilterRom, TRUE},
        {FILE_ATTRIBUTE_READONLY, eFilterFiles, FALSE},
        {FILE_ATTRIBUTE_READONLY, eFilterFiles | eFilterReadOnly, TRUE},
        {FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY, eFilterReadOnly, TRUE},
    };
    for (const Case& c : cases) {
        WIN32_FIND_DATAW e = Entry(c.attributes);
        EXPECT_EQ(c.passes, MatchesAttributeFilter(e, &c.mask)) << std::hex << c.attributes << " " << c.mask;
    }
    EXPECT_EQ((int)eEntryFolder, GetEntryKind(Entry(FILE_ATTRIBUTE_DIRECTORY)));
    EXPECT_EQ((int)eEntryFile, GetEntryKind(Entry(FILE_ATTRIBUTE_ARCHIVE)));
}

TEST(PathHelpers, EmptyFolderTestAndWalk)
{
    // The results are not checked, so folders left from an earlier run do not matter.
    CreateDirectoryW(L"\\Temp\\walk", nullptr);
    CreateDirectoryW(L"\\Temp\\walk\\hiddenonly", nullptr);
    MakeFile(L"\\Temp\\walk\\hiddenonly\\h.txt", FILE_ATTRIBUTE_HIDDEN);
    CreateDirectoryW(L"\\Temp\\walk\\sub", nullptr);
    MakeFile(L"\\Temp\\walk\\sub\\a.txt");
    MakeFile(L"\\Temp\\walk\\sub\\b.txt");
    MakeFile(L"\\Temp\\walk\\top.txt");

    DWORD noHidden = eFilterFiles;
    DWORD withHidden = eFilterFiles | eFilterHidden;
    // The path includes the search pattern. "Empty" means that no entry passes the filter: the
    // single hidden file counts once eFilterHidden is set or when there is no mask at all. A
    // folder that does not exist counts as empty too.
    EXPECT_TRUE(IsFolderEmptyFiltered(L"\\Temp\\walk\\hiddenonly\\*", &noHidden));
    EXPECT_FALSE(IsFolderEmptyFiltered(L"\\Temp\\walk\\hiddenonly\\*", &withHidden));
    EXPECT_FALSE(IsFolderEmptyFiltered(L"\\Temp\\walk\\hiddenonly\\*", nullptr));
    EXPECT_TRUE(IsFolderEmptyFiltered(L"\\Temp\\walk\\nothere\\*", nullptr));

    // Records the full path before deciding, so the entry it stops at is in the list as well.
    // Returning FALSE is what asks the walker to stop.
    struct Collector : CFolderWalkCallback {
        std::vector<CString> seen;
        CString stopAt;
        BOOL OnFolderEntry(const WIN32_FIND_DATAW& entry, const wchar_t* folder) override
        {
            CString path = folder;
            AppendPathComponent(path, entry.cFileName);
            seen.push_back(path);
            return path != stopAt;
        }
    } all;
    WalkFolderEntries(L"\\Temp\\walk", L"*", &all, TRUE);
    // The six are hiddenonly, sub and top.txt at the top, h.txt in hiddenonly, and a.txt and b.txt
    // in sub. The hidden file is among them, as the walker takes no filter.
    EXPECT_EQ(6u, all.seen.size()) << "the entries of three folders, no dot entries";

    Collector stopping;
    stopping.stopAt = L"\\Temp\\walk\\sub\\a.txt";
    WalkFolderEntries(L"\\Temp\\walk", L"*", &stopping, TRUE);
    // Stopping at a.txt loses b.txt, so the count drops from six to five. This relies on the file
    // system listing a.txt before b.txt.
    EXPECT_LT(stopping.seen.size(), all.seen.size());
    bool sawTop = false;
    for (const CString& s : stopping.seen) sawTop |= s == CString(L"\\Temp\\walk\\top.txt");
    EXPECT_TRUE(sawTop) << "a stop inside a sub-folder ends only that sub-folder";

    // A null callback must be accepted; there is nothing to compare, so returning without a crash
    // is the whole check.
    WalkFolderEntries(L"\\Temp\\walk", L"*", nullptr, TRUE);
}
