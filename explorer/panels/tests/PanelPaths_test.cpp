// Path splitting: one table per function, each case with the text it shows.
#include "explorer/panels/PanelPaths.h"

#include "platform/testing/Printers.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Checks the path helpers against tables of inputs and expected texts. The four splitting
// functions share one signature, so CheckTable runs them all, while IsInFolder and
// ReplaceExtension have tables of their own shape. The edge rows matter most: the empty path, the
// bare root, a name without a backslash and a trailing backslash are answered differently from one
// function to the next.
struct Case {
    const wchar_t* in;
    const wchar_t* out;
};

std::string Text(const wchar_t* text)
{
    return ::testing::PrintToString(CString(text));
}

void CheckTable(void (*fn)(const wchar_t*, CString&), const Case* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        // Starts out filled, so a function that returns early without clearing its output fails on
        // the rows that expect an empty text.
        CString out(L"stale");
        fn(cases[i].in, out);
        EXPECT_EQ(CString(cases[i].out), out) << "in: '" << Text(cases[i].in) << "'";
    }
}

} // namespace

TEST(PanelPaths, LastComponent)
{
    // One trailing backslash is ignored, the root stands for itself, and a name without any
    // backslash has no last component.
    const Case cases[] = {{L"", L""},       {L"\\", L"\\"},    {L"\\a\\b\\", L"b"}, {L"\\a\\b", L"b"},
                          {L"\\a", L"a"},   {L"name", L""},    {L"\\Storage Card", L"Storage Card"}};
    CheckTable(GetLastPathComponent, cases, std::size(cases));
}

TEST(PanelPaths, PathInVolume)
{
    // The first component counts as the volume, and the volume alone gives the root. Without a
    // leading backslash there is no volume and the result is empty.
    const Case cases[] = {{L"\\Storage Card\\a\\b", L"\\a\\b"}, {L"\\Storage Card", L"\\"}, {L"\\Storage Card\\", L"\\"},
                          {L"Storage Card\\a", L""},             {L"", L""},                {L"\\", L"\\"}};
    CheckTable(GetPathInVolume, cases, std::size(cases));
}

TEST(PanelPaths, FolderOfPath)
{
    // A path ending in a backslash is taken as a folder already and comes back whole, unlike in
    // GetParentFolder, which turns the same input into "\a".
    const Case cases[] = {{L"\\a\\b\\", L"\\a\\b\\"}, {L"\\a", L"\\"}, {L"\\a\\b.txt", L"\\a"},
                          {L"", L""},                 {L"name", L""}, {L"\\", L"\\"}};
    CheckTable(GetFolderOfPath, cases, std::size(cases));
}

TEST(PanelPaths, ParentFolder)
{
    // The root has no parent and gives an empty text, while a bare name comes back unchanged.
    const Case cases[] = {{L"\\a\\b\\", L"\\a"}, {L"\\a", L"\\"},    {L"\\", L""},
                          {L"", L""},            {L"name", L"name"}, {L"\\a\\b\\c", L"\\a\\b"}};
    CheckTable(GetParentFolder, cases, std::size(cases));
}

TEST(PanelPaths, InFolderIgnoresCaseAndOneTrailingBackslash)
{
    // Only direct children count, so "\a\b\c" is not in "\a". The match must also end at a
    // separator, or "\ab\c" would pass as being in "\a".
    const struct {
        const wchar_t* path;
        const wchar_t* folder;
        BOOL in;
    } cases[] = {
        {L"\\My Documents\\a.txt", L"\\my documents", TRUE}, {L"\\My Documents\\a.txt", L"\\My Documents\\", TRUE},
        {L"\\a", L"\\", TRUE},                               {L"\\a\\b\\c", L"\\a", FALSE},
        {L"\\ab\\c", L"\\a", FALSE},                         {L"name", L"\\", FALSE},
        {L"\\M\u00fcll\\a.txt", L"\\M\u00dcLL", TRUE},             {L"\\M\u00fcller\\a.txt", L"\\M\u00dcLL", FALSE},
    };
    for (const auto& c : cases) EXPECT_EQ(c.in, IsInFolder(c.path, c.folder)) << Text(c.path) << " in " << Text(c.folder);
}

TEST(PanelPaths, ReplaceExtensionCutsAtTheLastDotAnywhere)
{
    // The dot is searched for in the whole path, so a file without an extension in a dotted folder
    // loses its own name: "\a.d\b" becomes "\a.zip".
    const struct {
        const wchar_t* path;
        const wchar_t* extension;
        const wchar_t* out;
    } cases[] = {
        {L"\\a\\b.txt", L".zip", L"\\a\\b.zip"},
        {L"\\a\\b", L".zip", L"\\a\\b.zip"},
        {L"\\a.d\\b", L".zip", L"\\a.zip"},
        {L"\\a\\b.tar.gz", L".zip", L"\\a\\b.tar.zip"},
    };
    for (const auto& c : cases) {
        CString path(c.path);
        ReplaceExtension(path, c.extension);
        EXPECT_EQ(CString(c.out), path) << Text(c.path);
    }
}
