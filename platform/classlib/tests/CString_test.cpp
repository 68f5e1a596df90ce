// CString: formatting with wide %s, cutting, searching, trimming, comparing.
#include "platform/classlib/CArray.h"

#include "platform/testing/Printers.h"

#include <gtest/gtest.h>

// Each result is compared as a whole string or by length. The 5000-character argument goes far
// past a short buffer, and the two brackets make the expected length 5002.
TEST(CString, FormatKeepsWideStringMeaningAndGrows)
{
    CString s;
    s.Format(L"%s v%s startup...", L"Ferrovane", L"1.10.466");
    EXPECT_EQ(CString(L"Ferrovane v1.10.466 startup..."), s);
    s.Format(L"%4d-%02d|%S|%c", 7, 3, "narrow", L'x');
    EXPECT_EQ(CString(L"   7-03|narrow|x"), s);
    CString longText(L'a', 5000);
    s.Format(L"[%s]", (const wchar_t*)longText);
    EXPECT_EQ(5002, s.GetLength());
}

TEST(CString, CuttingAndSearching)
{
    CString s(L"\\Storage Card\\a.b.txt");
    EXPECT_EQ(CString(L"\\Sto"), s.Left(4));
    EXPECT_EQ(CString(L"txt"), s.Right(3));
    EXPECT_EQ(CString(L"Card"), s.Mid(9, 4));
    // Positions and counts beyond the end are cut to the string: Mid gives an empty string and
    // Right the whole one.
    EXPECT_EQ(CString(), s.Mid(100));
    EXPECT_EQ(s, s.Right(100));
    // The second backslash follows "\Storage Card", which fills positions 0 to 12.
    EXPECT_EQ(13, s.ReverseFind(L'\\'));
    EXPECT_EQ(15, s.Find(L'.'));
    EXPECT_EQ(17, s.Find(L".", 16));
    EXPECT_EQ(-1, s.Find(L'#'));
    EXPECT_EQ(-1, s.Find(nullptr));
    CString r(L"a-b-c");
    // The result counts the replacements. Inserted text is not searched again, or "--" would keep
    // growing.
    EXPECT_EQ(2, r.Replace(L"-", L"--"));
    EXPECT_EQ(CString(L"a--b--c"), r);
}

TEST(CString, TrimCaseAndCompare)
{
    CString s(L"  Mixed Case \t");
    // Trim changes s itself, and the comparisons below rely on that.
    EXPECT_EQ(CString(L"Mixed Case"), s.Trim());
    // Works on a copy, so s keeps its capitals.
    EXPECT_EQ(CString(L"mixed case"), CString(s).MakeLower());
    EXPECT_EQ(0, s.CompareNoCase(L"MIXED CASE"));
    EXPECT_NE(0, s.Compare(L"MIXED CASE"));
    EXPECT_EQ(0, CString().Compare(nullptr));
    CString empty(nullptr);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(CArray, StringArrayAddRemoveInsert)
{
    CStringArray a;
    a.Add(L"one");
    a.Add(L"three");
    a.InsertAt(1, L"two");
    ASSERT_EQ(3, a.GetSize());
    EXPECT_EQ(CString(L"two"), a[1]);
    a.RemoveAt(0);
    EXPECT_EQ(CString(L"two"), a.GetAt(0));
    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());
}
