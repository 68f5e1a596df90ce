// Tests of the INI document: parsing rules, limits, odd files and the typed getters.
#include "IniDocument.h"

#include "InputLog.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs IniDocument against real files: a test writes exact bytes into this folder, loads them and
// compares the lookups and typed getters with tables of expected results. The fixture gives every
// test a new document and an empty record list, and LoadText and Value carry most tests from bytes
// to a looked-up value. Messages the document logs reach g_records through Record, so tests can
// count them as well as read them. File names are reused between loads and tests, so the tests
// have to run one at a time.
const wchar_t kFolder[] = L"\\Temp\\IniDocumentTest";

std::wstring PathOf(const wchar_t* name)
{
    return std::wstring(kFolder) + L"\\" + name;
}

// Writes the bytes as the whole file and gives its path.
std::wstring WriteFile(const wchar_t* name, const std::string& bytes)
{
    std::wstring path = PathOf(name);
    // CREATE_ALWAYS cuts an existing file to nothing, so a short text written after a long one
    // leaves no old tail behind. The share mode 0 keeps other opens out until the handle is
    // closed.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << "cannot create the test file";
    DWORD written = 0;
    // For empty input the file is still created, with no bytes, and written stays 0, which matches
    // the size checked below.
    if (!bytes.empty()) {
        // The :: is needed because this helper has the same name as the Windows function and hides
        // it inside the namespace.
        EXPECT_TRUE(::WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr));
    }
    EXPECT_EQ(written, bytes.size());
    // Must come before the path is handed back: while this unshared handle is open, a Load of the
    // file would fail.
    CloseHandle(file);
    return path;
}

std::string Repeat(char c, size_t n)
{
    return std::string(n, c);
}

// Filled by Record and emptied in SetUp. It is global because Record is a free function and has no
// fixture to store into.
std::vector<std::wstring> g_records;

// Copies the text into a wstring, so the pointer need not stay valid after the call.
void Record(const wchar_t* record)
{
    g_records.push_back(record);
}

// GoogleTest builds a new fixture object for every test, so neither the document nor its
// constructor settings carry over. What does carry over is global: the files on disk, g_records
// and the log sink.
class IniDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // CreateDirectoryW makes just the last folder of a path, so the parent comes first. The
        // results are ignored because both calls fail harmlessly when the folders already exist.
        CreateDirectoryW(L"\\Temp", nullptr);
        CreateDirectoryW(kFolder, nullptr);
        // Tests compare exact record counts, so records of an earlier test must be gone before the
        // first load.
        g_records.clear();
        SetInputLogSink(Record);
    }
    void TearDown() override { SetInputLogSink(nullptr); }

    // Loads the bytes and expects the load to succeed.
    void LoadText(const std::string& bytes)
    {
        std::wstring path = WriteFile(L"doc.ini", bytes);
        // A failed ASSERT leaves this helper but not the test that called it, so the checks after
        // it still run on whatever the document then holds.
        ASSERT_EQ(doc->Load(path.c_str()), 1);
    }

    // The value of a key, or "<missing>" when GetString used its default.
    std::wstring Value(const wchar_t* section, const wchar_t* key)
    {
        // Room for the longest text plus its closing zero, which is the size GetString expects of
        // its callers.
        wchar_t buffer[IniDocument::kMaxTextLength + 1];
        // The return value decides, not the text: a key with an empty value gives "", while an
        // absent key gives "<missing>".
        return doc->GetString(section, key, buffer, L"") ? std::wstring(buffer) : L"<missing>";
    }

    // Held by pointer so that a test can replace it with a document built with another pair limit
    // or with a table of value limits.
    std::unique_ptr<IniDocument> doc = std::make_unique<IniDocument>();
};

// Covers an absent file, an absent folder, a folder in place of a file, an empty path and a null
// path.
TEST_F(IniDocumentTest, MissingOrUnopenableFilesGiveZeroAndAnEmptyDocument)
{
    std::wstring good = WriteFile(L"good.ini", "[Init]\r\nWidth=240\r\n");
    std::wstring missing = PathOf(L"missing.ini");
    std::wstring inMissingFolder = PathOf(L"nowhere\\doc.ini");
    const wchar_t* const kPaths[] = {missing.c_str(), inMissingFolder.c_str(), kFolder, L"", nullptr};
    for (const wchar_t* path : kPaths) {
        // A good load comes before every bad one, so the zero sections afterwards show that a
        // failed Load drops the earlier contents instead of keeping them.
        ASSERT_EQ(doc->Load(good.c_str()), 1);
        EXPECT_EQ(doc->Load(path), 0) << (path ? path : L"(null)");
        EXPECT_EQ(doc->SectionCount(), 0);
        int width = 7;
        EXPECT_EQ(doc->GetInt(L"Init", L"Width", &width, 7), 0);
        EXPECT_EQ(width, 7);
    }
}

TEST_F(IniDocumentTest, FileOpenForWritingElsewhereIsRefused)
{
    std::wstring path = WriteFile(L"busy.ini", "[Init]\r\nWidth=240\r\n");
    // The second mode would let other readers and writers in. Load still fails there, so the
    // refusal comes from its own open, which does not agree to share the file with a writer.
    const DWORD kOtherSharing[] = {0, FILE_SHARE_READ | FILE_SHARE_WRITE};
    for (DWORD sharing : kOtherSharing) {
        HANDLE other = CreateFileW(path.c_str(), GENERIC_WRITE, sharing, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(other, INVALID_HANDLE_VALUE);
        EXPECT_EQ(doc->Load(path.c_str()), 0) << "sharing " << sharing;
        EXPECT_EQ(doc->SectionCount(), 0);
        CloseHandle(other);
    }
    // With the writer's handle closed the same file loads, so the refusals above came from sharing
    // and not from the contents.
    EXPECT_EQ(doc->Load(path.c_str()), 1);
    EXPECT_EQ(Value(L"Init", L"Width"), L"240");
}

TEST_F(IniDocumentTest, EmptyFileLoadsWithNoSections)
{
    LoadText("");
    EXPECT_EQ(doc->SectionCount(), 0);
    EXPECT_EQ(doc->FindSection(L""), -1);
}

TEST_F(IniDocumentTest, SectionsAndPairsFollowTheLineRules)
{
    // The first two lines come before any section and belong to none. "Name=a = b = c" splits at
    // its first equals sign, and lines with no key or no equals sign give no pair. Blanks around a
    // line, a key and a value are dropped, but those inside the brackets stay part of the section
    // name.
    LoadText("orphan=before any section\r\n"
             "; comment = not a pair either\r\n"
             "[Init]\r\n"
             "  Width = 240  \r\n"
             "Name=a = b = c\r\n"
             "=ignored\r\n"
             "NoEquals line\r\n"
             "width=second\r\n"
             "\t[  Blank  ]\t\r\n"
             "inner=1\r\n"
             "[init]\r\n"
             "late=hidden\r\n"
             "[colors]\r\n"
             "Back=10,20\r\n"
             "[]\r\n"
             "empty=name\r\n"
             "[Trailing]\r\n"
             "last=no line end");
    EXPECT_EQ(doc->SectionCount(), 6);

    // Lookups ignore case and find the first match. The second [init] still takes index 2, which
    // is why colors is at 3, yet no name leads to it.
    const struct {
        const wchar_t* section;
        int index;
    } kSections[] = {{L"Init", 0}, {L"INIT", 0}, {L"  Blank  ", 1}, {L"Blank", -1}, {L"COLORS", 3},
                     {L"", 4},     {L"trailing", 5}, {L"orphan", -1}, {nullptr, -1}};
    for (const auto& c : kSections)
        EXPECT_EQ(doc->FindSection(c.section), c.index) << (c.section ? c.section : L"(null)");

    const struct {
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* value;
    } kPairs[] = {
        {L"Init", L"Width", L"240"},           {L"init", L"WIDTH", L"240"},  // the first of two wins
        {L"Init", L"Name", L"a = b = c"},      {L"Init", L"", L"<missing>"},
        {L"Init", L"orphan", L"<missing>"},    {L"Init", L"NoEquals line", L"<missing>"},
        {L"Init", L"; comment", L"<missing>"}, {L"Init", L"late", L"<missing>"},  // repeated section hidden
        {L"Blank", L"inner", L"<missing>"},    {L"  blank  ", L"INNER", L"1"},
        {L"Colors", L"back", L"10,20"},        {L"", L"empty", L"name"},
        {L"Trailing", L"last", L"no line end"},
    };
    for (const auto& c : kPairs)
        EXPECT_EQ(Value(c.section, c.key), c.value) << c.section << L"/" << c.key;

    // FindKey counts pairs within one section. Section 6 is one past the last, and it gives -1
    // just as -1 itself does.
    const struct {
        int section;
        const wchar_t* key;
        int index;
    } kKeys[] = {{0, L"width", 0}, {0, L"name", 1}, {0, L"missing", -1}, {0, nullptr, -1},
                 {-1, L"width", -1}, {6, L"last", -1}, {5, L"LAST", 0}};
    for (const auto& c : kKeys)
        EXPECT_EQ(doc->FindKey(c.section, c.key), c.index) << c.section << L"/" << (c.key ? c.key : L"(null)");
}

TEST_F(IniDocumentTest, TwoBlankLinesInARowEndACrLfDocument)
{
    // Lines are split at runs of LF, so a blank CR LF line remains as a lone CR, and two of those
    // in a row stop the parsing. In the second case the pieces after "a=1" are CR, CR and "[B]",
    // so B is not reached while A keeps its pair. The rule holds at the top of the file too, where
    // it leaves the document empty.
    const struct {
        const char* text;
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* value;
    } kCases[] = {
        {"[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n", L"B", L"b", L"2"},              // one blank line goes on
        {"[A]\r\na=1\r\n\r\n\r\n[B]\r\nb=2\r\n", L"B", L"b", L"<missing>"},  // two end the document
        {"[A]\r\na=1\r\n\r\n\r\n[B]\r\nb=2\r\n", L"A", L"a", L"1"},
        {"[A]\r\n\r\n\r\na=1\r\n", L"A", L"a", L"<missing>"},
        {"\r\n\r\n[A]\r\na=1\r\n", L"A", L"a", L"<missing>"},
        {"[A]\r\n \r\n\r\na=1\r\n", L"A", L"a", L"1"},  // a blank is not a lone CR
        {"[A]\n\n\n\na=1\n\n\n[B]\nb=2", L"B", L"b", L"2"},  // runs of LF are one separator
        {"[A]\r\na=1\r\r\nb=2\r\n", L"A", L"b", L"2"},
    };
    for (const auto& c : kCases) {
        LoadText(c.text);
        EXPECT_EQ(Value(c.section, c.key), c.value) << c.text;
    }
}

TEST_F(IniDocumentTest, The151stSectionAndThe83rdPairAreIgnored)
{
    std::string text;
    for (int s = 1; s <= 151; ++s)
        text += "[S" + std::to_string(s) + "]\r\nk" + std::to_string(s) + "=v\r\n";
    // With the sections used up, "[x=y]" is split at its equals sign into the key "[x" and the
    // value "y]". "[plain]" has no equals sign and leaves nothing.
    text += "[x=y]\r\n[plain]\r\n";
    LoadText(text);
    EXPECT_EQ(doc->SectionCount(), IniDocument::kMaxSections);
    EXPECT_EQ(doc->FindSection(L"S150"), 149);
    EXPECT_EQ(doc->FindSection(L"S151"), -1);
    EXPECT_EQ(doc->FindSection(L"plain"), -1);
    // Beyond the last section, lines are read as pairs of the 150th.
    EXPECT_EQ(Value(L"S150", L"k151"), L"v");
    EXPECT_EQ(Value(L"S150", L"[x"), L"y]");

    // K82 takes index 81, the last one, and K83 is dropped. A full section does not stop the
    // parsing: [Next] opens as usual.
    text = "[Keys]\r\n";
    for (int p = 1; p <= 83; ++p)
        text += "K" + std::to_string(p) + "=" + std::to_string(p) + "\r\n";
    text += "[Next]\r\nafter=1\r\n";
    LoadText(text);
    int keys = doc->FindSection(L"keys");
    EXPECT_EQ(doc->FindKey(keys, L"K1"), 0);
    EXPECT_EQ(doc->FindKey(keys, L"K82"), 81);
    EXPECT_EQ(doc->FindKey(keys, L"K83"), -1);
    EXPECT_EQ(Value(L"Next", L"after"), L"1");
}

TEST_F(IniDocumentTest, ADocumentWithAHigherPairLimitKeepsThe83rdPair)
{
    std::string text = "[Keys]\r\n";
    for (int p = 1; p <= 101; ++p)
        text += "K" + std::to_string(p) + "=" + std::to_string(p) + "\r\n";
    // The limit is a constructor argument, so the document is replaced before loading. With 100,
    // K100 is kept and K101 is dropped.
    doc = std::make_unique<IniDocument>(100);
    LoadText(text);
    int keys = doc->FindSection(L"Keys");
    EXPECT_EQ(doc->FindKey(keys, L"K83"), 82);
    EXPECT_EQ(Value(L"Keys", L"K100"), L"100");
    EXPECT_EQ(doc->FindKey(keys, L"K101"), -1);
    doc = std::make_unique<IniDocument>(0);  // no limit given: the usual 82
    LoadText(text);
    EXPECT_EQ(doc->FindKey(doc->FindSection(L"Keys"), L"K83"), -1);
}

TEST_F(IniDocumentTest, LinesLongerThan255CharactersAreSkippedWhole)
{
    const std::string k253 = Repeat('v', 253);  // "k=" and 253 characters: 255 in all
    // The limit of 255 applies to the line after its outer blanks are removed. "k= " with 253
    // characters makes 256 and is skipped, although its trimmed value alone would fit: the blank
    // after the equals sign counts.
    const struct {
        std::string line;
        const wchar_t* key;
        size_t valueLength;  // 0: the line was skipped
    } kCases[] = {
        {"k=" + k253, L"k", 253},
        {"\t  k=" + k253 + "  \t", L"k", 253},  // surrounding blanks and the CR do not count
        {"k=" + k253 + "v", L"k", 0},
        {"k= " + k253, L"k", 0},
        {"key=" + Repeat('w', 20000), L"key", 0},
    };
    for (const auto& c : kCases) {
        LoadText("[A]\r\n" + c.line + "\r\n[B]\r\nb=1\r\n");
        wchar_t buffer[IniDocument::kMaxTextLength + 2];
        // The mark sits one place past the buffer size callers are asked for, so a write that runs
        // over by one character changes it.
        buffer[IniDocument::kMaxTextLength + 1] = L'#';
        // The default "-" has length 1, which is the length expected below for a skipped line.
        int found = doc->GetString(L"A", c.key, buffer, L"-");
        EXPECT_EQ(found, c.valueLength ? 1 : 0) << c.line.size();
        EXPECT_EQ(std::wcslen(buffer), c.valueLength ? c.valueLength : 1);
        EXPECT_EQ(buffer[IniDocument::kMaxTextLength + 1], L'#');
        // The next section still reads correctly, so the rest of an overlong line is not taken for
        // a new line.
        EXPECT_EQ(Value(L"B", L"b"), L"1");
    }

    EXPECT_EQ(g_records.size(), 3u) << "each skipped line is logged";

    // A skipped section line opens nothing: the pairs after it belong to the section before.
    LoadText("[A]\r\n[" + Repeat('s', 255) + "]\r\ninner=1\r\n");
    EXPECT_EQ(doc->SectionCount(), 1);
    EXPECT_EQ(Value(L"A", L"inner"), L"1");
}

// A row holds a key name, the lowest and highest allowed number, and the replacements for the
// first and second number. The star lets one row cover keys that end in the same text, here
// BtnToLocation and SmallLocation.
const IniLimit kLimits[] = {
    {L"Size", 1, 640, 40, 36},
    {L"*Location", 0, 640, 0, 0},
};

TEST_F(IniDocumentTest, ValuesOutsideTheirLimitsAreLoggedAndReplaced)
{
    doc = std::make_unique<IniDocument>(kLimits);
    LoadText("[A]\nSize=30000,20\nBtnToLocation=4,-20000\nSmallLocation=3,4\n"
             "Count=99999\n[B]\nsize=0,36\n");
    // Each number is checked by itself: "30000,20" becomes 40,20, so the valid 20 survives. The
    // bounds belong to the range, as "3,4" passes but 0 for Size does not, its lowest value being
    // 1. The record counts rise as values are read, so the rows depend on their order.
    const struct {
        const wchar_t* section;
        const wchar_t* key;
        int x, y;
        size_t records;  // logged so far
    } kCases[] = {
        {L"A", L"Size", 40, 20, 1},          // the fallback of the limit, not the caller's default
        {L"A", L"BtnToLocation", 4, 0, 2},
        {L"A", L"SmallLocation", 3, 4, 2},
        {L"B", L"Size", 40, 36, 3},
        {L"A", L"Missing", -5, -6, 3},        // missing: the caller's default, nothing logged
    };
    for (const auto& c : kCases) {
        int x = 0, y = 0;
        // An expected x of -5, the caller's default, marks the row whose key is missing and should
        // return 0.
        EXPECT_EQ(doc->GetPoint(c.section, c.key, &x, &y, -5, -6), c.x == -5 ? 0 : 1) << c.key;
        EXPECT_EQ(x, c.x) << c.key;
        EXPECT_EQ(y, c.y) << c.key;
        EXPECT_EQ(g_records.size(), c.records) << c.key;
    }
    int value = 0;
    // GetInt takes the first number, 30000, and replaces it by 40 again. The check runs on every
    // read, so the same bad value adds a fourth record.
    EXPECT_EQ(doc->GetInt(L"A", L"Size", &value, 7), 1);
    EXPECT_EQ(value, 40);
    EXPECT_EQ(doc->GetInt(L"A", L"Count", &value, 7), 1) << "keys without a limit are read as they are";
    EXPECT_EQ(value, 99999);
    // An ASSERT, because g_records[0] below must not be read from an empty list.
    ASSERT_EQ(g_records.size(), 4u);
    EXPECT_NE(g_records[0].find(L"doc.ini: [A] Size: 30000 is outside 1..640; 40 is used"), std::wstring::npos)
        << g_records[0].c_str();
}

TEST_F(IniDocumentTest, OnlyTheFirst30000BytesAreRead)
{
    const std::string head = "[A]\r\n";
    const std::string tail = "\r\nlast=xyz";
    // Builds a text of exactly the given size that ends in "last=xyz". Filler lines of 100 bytes
    // have no equals sign and so add no pairs; a shorter one takes up the rest. For 30000, head
    // and tail use 15 bytes, 299 full lines use 29900, and the last filler has 85. The size must
    // be at least 15, or the unsigned subtraction wraps around.
    auto fileOf = [&](size_t size) {
        std::string text = head;
        while (size - text.size() - tail.size() >= 100)
            text += ";" + Repeat('-', 97) + "\r\n";
        if (size > text.size() + tail.size())
            text += ";" + Repeat('-', size - text.size() - tail.size() - 1);
        return text + tail;
    };
    // At 30001 the final z falls outside, leaving "xy". At 30003 the line ends as "last=", a key
    // with an empty value. At 30006 just "la" is left, which has no equals sign and is no pair.
    const struct {
        size_t size;
        const wchar_t* last;
    } kCases[] = {{29999, L"xyz"}, {30000, L"xyz"}, {30001, L"xy"}, {30003, L""}, {30006, L"<missing>"}};
    for (const auto& c : kCases) {
        std::string text = fileOf(c.size);
        ASSERT_EQ(text.size(), c.size);
        LoadText(text);
        EXPECT_EQ(Value(L"A", L"last"), c.last) << c.size;
    }

    LoadText(fileOf(30000) + "\r\n[B]\r\nb=1\r\n");
    EXPECT_EQ(doc->FindSection(L"B"), -1);
    EXPECT_EQ(Value(L"A", L"last"), L"xyz");
}

TEST_F(IniDocumentTest, OddEncodingsAreReadAsBytes)
{
    // Each byte becomes the character of the same number.
    LoadText("[W\xE4hrung]\r\nName=Caf\xE9\r\n");
    EXPECT_EQ(Value(L"W\xE4hrung", L"Name"), L"Caf\xE9");

    // A UTF-8 byte-order mark stays part of the first line, which is then no section line.
    LoadText("\xEF\xBB\xBF[Init]\r\nA=1\r\n[Next]\r\nB=2\r\n");
    EXPECT_EQ(doc->FindSection(L"Init"), -1);
    EXPECT_EQ(Value(L"Next", L"B"), L"2");

    // The text ends at its first zero byte, so a UTF-16 file reads as an empty document.
    const char kUtf16[] = "\xFF\xFE[\0I\0]\0\r\0\n\0a\0=\0" "1\0";
    // The length is passed because a string built from the pointer alone would stop at the first
    // zero. The 1 taken off is the terminator the compiler adds.
    LoadText(std::string(kUtf16, sizeof kUtf16 - 1));
    EXPECT_EQ(doc->SectionCount(), 0);
    const char kZeroInside[] = "[A]\r\na=1\r\n\0[B]\r\nb=2\r\n";
    LoadText(std::string(kZeroInside, sizeof kZeroInside - 1));
    EXPECT_EQ(Value(L"A", L"a"), L"1");
    EXPECT_EQ(doc->FindSection(L"B"), -1);
}

TEST_F(IniDocumentTest, TypedGettersParseFoundValuesAndKeepDefaults)
{
    LoadText("[V]\r\nint=42\r\nneg=-7px\r\nabc=abc\r\nhuge=99999999999\r\nempty=\r\n"
             "one=5\r\ntwo=3,4\r\nthree=1,2,3\r\nlead=,7\r\nwide=300,-1,0\r\nreal=2.5\r\nexp=-1.5e3\r\n");

    // A key that exists counts as found even when its value is no number: "abc" and the empty
    // value give 1 and the number 0, not the default. Reading stops at the first character that
    // does not fit, so "-7px" is -7, and a number too large becomes the highest int.
    const struct {
        const wchar_t* key;
        int found;
        int value;
    } kInts[] = {{L"int", 1, 42},   {L"neg", 1, -7},        {L"abc", 1, 0},       {L"empty", 1, 0},
                 {L"two", 1, 3},    {L"huge", 1, 2147483647}, {L"missing", 0, 99}};
    for (const auto& c : kInts) {
        int value = -12345;
        EXPECT_EQ(doc->GetInt(L"V", c.key, &value, 99), c.found) << c.key;
        EXPECT_EQ(value, c.value) << c.key;
    }

    // A part that is absent becomes -1, while text that is no number becomes 0. Leading commas are
    // passed over, so ",7" puts 7 in x and leaves y at -1. Numbers after the second are ignored.
    const struct {
        const wchar_t* key;
        int found;
        int x;
        int y;
    } kPoints[] = {{L"one", 1, 5, -1},  {L"two", 1, 3, 4},   {L"three", 1, 1, 2},  {L"lead", 1, 7, -1},
                   {L"empty", 1, -1, -1}, {L"abc", 1, 0, -1}, {L"missing", 0, 11, 12}};
    for (const auto& c : kPoints) {
        int x = -12345, y = -12345;
        EXPECT_EQ(doc->GetPoint(L"V", c.key, &x, &y, 11, 12), c.found) << c.key;
        EXPECT_EQ(x, c.x) << c.key;
        EXPECT_EQ(y, c.y) << c.key;
    }

    LoadText("[C]\r\npair=10,20\r\nfull=1,2,3\r\nwide=300,-1,0\r\nempty=\r\n");
    // The first number goes into the lowest byte, and just the low 8 bits of a number count: 300
    // becomes 44 and -1 becomes 255. Absent parts are -1 as in GetPoint, so "10,20" gets 255 as
    // its third part and an empty value gives 0xFFFFFF.
    const struct {
        const wchar_t* key;
        int found;
        uint32_t color;
    } kColors[] = {{L"pair", 1, 10u | 20u << 8 | 255u << 16},
                   {L"full", 1, 0x030201u},
                   {L"wide", 1, 44u | 255u << 8},
                   {L"empty", 1, 0xFFFFFFu},
                   {L"missing", 0, 0x123456u}};
    for (const auto& c : kColors) {
        uint32_t color = 0xDEADBEEF;
        EXPECT_EQ(doc->GetColor(L"c", c.key, &color, 0x123456u), c.found) << c.key;
        EXPECT_EQ(color, c.color) << c.key;
    }

    LoadText("[D]\r\nreal=2.5\r\nexp=-1.5e3\r\nabc=abc\r\n");
    // The expected values can be held exactly in binary, so comparing them with plain equality is
    // sound.
    const struct {
        const wchar_t* key;
        int found;
        double value;
    } kDoubles[] = {{L"real", 1, 2.5}, {L"exp", 1, -1500.0}, {L"abc", 1, 0.0}, {L"missing", 0, 0.25}};
    for (const auto& c : kDoubles) {
        double value = -12345;
        EXPECT_EQ(doc->GetDouble(L"D", c.key, &value, 0.25), c.found) << c.key;
        EXPECT_EQ(value, c.value) << c.key;
    }
}

TEST_F(IniDocumentTest, GetStringClearsTheBufferAndFallsBackToTheDefault)
{
    LoadText("[S]\r\nname=value\r\n");
    // A null section or key still yields the default text. A null default makes the call return 0
    // with an empty buffer, even for a key that exists.
    const struct {
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* defaultText;
        int found;
        const wchar_t* text;
    } kCases[] = {
        {L"s", L"NAME", L"def", 1, L"value"},  {L"S", L"other", L"def", 0, L"def"},
        {L"X", L"name", L"def", 0, L"def"},    {nullptr, L"name", L"def", 0, L"def"},
        {L"S", nullptr, L"def", 0, L"def"},    {L"S", L"name", nullptr, 0, L""},
        {L"S", L"other", nullptr, 0, L""},
    };
    for (const auto& c : kCases) {
        // Starts with old text so that a row expecting "" proves the buffer was emptied.
        wchar_t buffer[IniDocument::kMaxTextLength + 1] = L"old text";
        EXPECT_EQ(doc->GetString(c.section, c.key, buffer, c.defaultText), c.found);
        EXPECT_STREQ(buffer, c.text);
    }
    EXPECT_EQ(doc->GetString(L"S", L"name", nullptr, L"def"), 0);

    // A default longer than any value is cut so that the usual buffer still suffices.
    std::wstring longDefault(400, L'd');
    wchar_t buffer[IniDocument::kMaxTextLength + 2];
    buffer[IniDocument::kMaxTextLength + 1] = L'#';
    EXPECT_EQ(doc->GetString(L"S", L"other", buffer, longDefault.c_str()), 0);
    EXPECT_EQ(std::wstring(buffer), longDefault.substr(0, IniDocument::kMaxTextLength));
    EXPECT_EQ(buffer[IniDocument::kMaxTextLength + 1], L'#');
}

TEST_F(IniDocumentTest, NullArgumentsGiveZeroAndLeaveOutputsAlone)
{
    LoadText("[S]\r\nn=1\r\np=1,2\r\n");
    // The outputs start at different nonzero numbers while the defaults passed are 0, so a default
    // written by mistake would show. Unlike a missing key, a null argument does not store the
    // default, and GetPoint with one null output leaves the other one alone too.
    int value = 5, x = 6, y = 7;
    uint32_t color = 8;
    double real = 9;
    EXPECT_EQ(doc->GetInt(nullptr, L"n", &value, 0), 0);
    EXPECT_EQ(doc->GetInt(L"S", nullptr, &value, 0), 0);
    EXPECT_EQ(doc->GetInt(L"S", L"n", nullptr, 0), 0);
    EXPECT_EQ(doc->GetPoint(nullptr, L"p", &x, &y, 0, 0), 0);
    EXPECT_EQ(doc->GetPoint(L"S", nullptr, &x, &y, 0, 0), 0);
    EXPECT_EQ(doc->GetPoint(L"S", L"p", nullptr, &y, 0, 0), 0);
    EXPECT_EQ(doc->GetPoint(L"S", L"p", &x, nullptr, 0, 0), 0);
    EXPECT_EQ(doc->GetColor(nullptr, L"p", &color, 0), 0);
    EXPECT_EQ(doc->GetColor(L"S", nullptr, &color, 0), 0);
    EXPECT_EQ(doc->GetColor(L"S", L"p", nullptr, 0), 0);
    EXPECT_EQ(doc->GetDouble(nullptr, L"n", &real, 0), 0);
    EXPECT_EQ(doc->GetDouble(L"S", nullptr, &real, 0), 0);
    EXPECT_EQ(doc->GetDouble(L"S", L"n", nullptr, 0), 0);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 7);
    EXPECT_EQ(color, 8u);
    EXPECT_EQ(real, 9.0);
}

TEST_F(IniDocumentTest, ClearAndReloadReplaceTheContents)
{
    LoadText("[First]\r\na=1\r\n");
    doc->Clear();
    EXPECT_EQ(doc->SectionCount(), 0);
    EXPECT_EQ(Value(L"First", L"a"), L"<missing>");
    // Clearing a document that is already empty is allowed, and loading works afterwards.
    doc->Clear();
    LoadText("[First]\r\na=1\r\n");
    // Loaded over [First] without a Clear in between: Load replaces the contents and does not
    // merge them.
    LoadText("[Second]\r\nb=2\r\n");
    EXPECT_EQ(doc->SectionCount(), 1);
    EXPECT_EQ(Value(L"First", L"a"), L"<missing>");
    EXPECT_EQ(Value(L"Second", L"b"), L"2");
}

}  // namespace
