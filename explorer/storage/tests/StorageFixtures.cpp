// Fixture images, parsers of minfo, mdir, mattrib and mshowfat output, and log capture for the storage tests.
#include "StorageFixtures.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/Settings.h"
#include "explorer/storage/Dsk.h"
#include "explorer/storage/FATHelper.h"
#include "explorer/storage/FSUtil.h"
#include "explorer/storage/FatFindData.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceIo.h"
#include "platform/wince/RawDevices.h"
#include "platform/wince/VolumeDevices.h"

#include <algorithm>
#include <regex>
#include <sstream>

namespace storage_test {
namespace {

// Prepares disk images and logs for the storage tests and turns two views of one FAT volume into
// comparable data. The text printed by the mtools programs goes through the Parse functions, while
// the program's own walk reports its entries to Collector; both end as Rows or as maps keyed by
// device path. RawCardTest attaches an image, starts the log and opens the volume, and undoes this
// in TearDown. The log path set by StartLog is shared with Log, which reads the file back.
std::wstring g_logPath;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Drops the CR, so that text with CR LF and with LF line ends parses alike.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return std::string();
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// "::/a/b" -> "\a\b"; "::/" -> "\".
std::string DevicePath(const std::string& mtoolsPath)
{
    // The text must contain a slash: with none, find gives npos and substr throws.
    std::string p = mtoolsPath.substr(mtoolsPath.find('/'));
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

} // namespace

std::wstring FixturePath(const std::wstring& name)
{
    return testing_support::BuildFolder() + L"\\storage-fixtures\\" + name;
}

std::string FixtureText(const std::wstring& name)
{
    return testing_support::ReadFileBytes(FixturePath(name));
}

// Either name may be null, which leaves that kind of device as it is.
void UseImage(const wchar_t* rawDevice, const wchar_t* folder, const std::wstring& image)
{
    if (rawDevice) CeSetRawDeviceImage(rawDevice, image.c_str());
    if (folder) CeSetVolumeImage(folder, image.c_str());
}

void ForgetImages()
{
    CeResetRawDevices();
    CeResetVolumeDevices();
    CeClearDeviceFaults();
}

// Takes lines of the forms "name: value" and "name=value"; where both marks occur, ": " decides.
// Spaces are trimmed before the quotes are removed, so spaces inside quotes are kept. A name that
// comes twice keeps its last value.
std::map<std::string, std::string> ParseMinfo(const std::string& text)
{
    std::map<std::string, std::string> values;
    for (const std::string& line : Lines(text)) {
        size_t colon = line.find(": ");
        size_t equal = line.find('=');
        size_t at = colon != std::string::npos ? colon : equal;
        if (at == std::string::npos) continue;
        std::string value = Trim(line.substr(at + (at == colon ? 2 : 1)));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        values[Trim(line.substr(0, at))] = value;
    }
    return values;
}

std::vector<ListedEntry> ParseMdir(const std::string& text)
{
    // Matches one entry line: 8 columns of name, 3 of extension, <DIR> or a size, date, time and
    // an optional long name. Headings, totals and blank lines do not match and are passed over.
    static const std::regex kEntry(
        R"(^(.{8}) (.{3}) +(<DIR>|[0-9][0-9 ]*?) +([0-9]{4})-([0-9]{2})-([0-9]{2}) +([0-9]{1,2}):([0-9]{2}) ?(.*)$)");
    std::vector<ListedEntry> entries;
    std::string folder;
    for (const std::string& line : Lines(text)) {
        if (line.rfind("Directory for ", 0) == 0) {
            // 14 is the length of "Directory for ". The folder applies to the entries that follow,
            // up to the next such line.
            folder = DevicePath(line.substr(14));
            continue;
        }
        std::smatch m;
        if (!std::regex_match(line, m, kEntry)) continue;
        ListedEntry e;
        e.folder = folder;
        std::string name = Trim(m[1]), ext = Trim(m[2]);
        e.shortName = ext.empty() ? name : name + "." + ext;
        e.directory = m[3] == "<DIR>";
        if (!e.directory) {
            // Sizes are printed in groups, so "1 234 567" has to lose its spaces to be read as
            // 1234567; stoul would stop at the first one.
            std::string digits;
            for (char c : std::string(m[3])) if (c != ' ') digits += c;
            e.size = std::stoul(digits);
        }
        e.year = std::stoi(m[4]);
        e.month = std::stoi(m[5]);
        e.day = std::stoi(m[6]);
        e.hour = std::stoi(m[7]);
        e.minute = std::stoi(m[8]);
        e.longName = Trim(m[9]);
        entries.push_back(e);
    }
    return entries;
}

// The fields have the same order and the short name the same upper case as in
// Collector::EnumItemFATFS; a change to one has to be made in both or ExpectSameRows fails.
std::vector<Row> MdirRows(const std::string& mdirText)
{
    std::vector<Row> rows;
    for (const ListedEntry& e : ParseMdir(mdirText))
        rows.emplace_back(e.folder, Upper(e.shortName), e.longName, e.directory, e.size, e.year, e.month, e.day, e.hour,
                          e.minute);
    return rows;
}

std::string Upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), ::toupper);
    return s;
}

BOOL Collector::EnumItemFATFS(FATFINDDATA* e, const wchar_t* folder)
{
    if (e->dwAttributes & 0x08) return TRUE;  // the label: mdir shows it as the volume name, not as an entry
    std::string raw = Narrow(e->strShortName);
    // Padded to 11 so that it splits into 8 and 3 characters: "README  TXT" becomes README.TXT.
    // The entry "." has a blank extension and stays without one.
    raw.resize(11, ' ');
    std::string name = raw.substr(0, 8), ext = raw.substr(8);
    // For an all-blank part find_last_not_of gives npos, and npos + 1 is 0, so the erase empties
    // it.
    name.erase(name.find_last_not_of(' ') + 1);
    ext.erase(ext.find_last_not_of(' ') + 1);
    std::string shortName = Upper(ext.empty() ? name : name + "." + ext);
    std::string longName = e->bLongNamePresent ? Narrow(e->strLongName) : "";
    SYSTEMTIME t = {};
    FileTimeToSystemTime(&e->ftWritten, &t);
    bool dir = (e->dwAttributes & 0x10) != 0;
    rows.emplace_back(Narrow(folder), shortName, longName, dir, dir ? 0 : e->dwSizeLow, t.wYear, t.wMonth, t.wDay,
                      t.wHour, t.wMinute);
    if (shortName != "." && shortName != "..") {
        std::string path = Narrow(folder);
        if (path != "\\") path += "\\";
        // 0x27 keeps read-only, hidden, system and archive, the four bits ParseMattrib can set,
        // and drops the directory bit. The key is raised to upper case here but not in
        // ParseMattrib, so a comparison has to allow for that.
        attributes[Upper(path + Narrow(e->strLongName))] = e->dwAttributes & 0x27;
    }
    return TRUE;
}

// The lists are sorted copies, so the order of the walk does not matter but a doubled entry does.
// The lower bound on the count keeps two empty lists from passing as equal.
void ExpectSameRows(std::vector<Row> expected, std::vector<Row> walked)
{
    std::sort(expected.begin(), expected.end());
    std::sort(walked.begin(), walked.end());
    ASSERT_GT(expected.size(), 60u);
    EXPECT_EQ(expected, walked);
}

bool RawCardTest::Open(const wchar_t* image, bool notices)
{
    return OpenPath(FixturePath(image), notices);
}

bool RawCardTest::OpenPath(const std::wstring& image, bool notices)
{
    // The image is attached before the refreshes and FATInit, so these meet the new device. The
    // log starts before FATInit so that messages from opening the volume are caught too.
    UseImage(m_device, nullptr, image);
    CDsk::Refresh();
    CFSUtil::Refresh();
    CFATHelper::Initialize();
    StartLog(m_log, notices);
    return CFATHelper::FATInit(&m_volume, m_device) != FALSE;
}

void RawCardTest::TearDown()
{
    // Opening may have failed, or the test may have closed the volume already. The close comes
    // while the image is still attached and the log open.
    if (m_volume.bInitialized) CFATHelper::FATClose(&m_volume);
    StopLog();
    ForgetImages();
    CDsk::Refresh();
    CFSUtil::Refresh();
}

std::map<std::string, unsigned> ParseMattrib(const std::string& text)
{
    std::map<std::string, unsigned> attributes;
    for (const std::string& line : Lines(text)) {
        size_t at = line.find("::/");
        if (at == std::string::npos) continue;
        // Flags are read just from the text before the path, so letters of a file name cannot
        // count. A and R give 0x21.
        std::string flags = line.substr(0, at);
        unsigned bits = 0;
        if (flags.find('A') != std::string::npos) bits |= 0x20;
        if (flags.find('R') != std::string::npos) bits |= 0x01;
        if (flags.find('H') != std::string::npos) bits |= 0x02;
        if (flags.find('S') != std::string::npos) bits |= 0x04;
        attributes[DevicePath(line.substr(at))] = bits;
    }
    return attributes;
}

// Expands the printed cluster runs in their order: "<5-7> <9>" becomes 5, 6, 7, 9.
std::map<std::string, std::vector<unsigned>> ParseChains(const std::string& text)
{
    std::map<std::string, std::vector<unsigned>> chains;
    static const std::regex kRun(R"(<([0-9]+)(?:-([0-9]+))?>)");
    for (const std::string& line : Lines(text)) {
        if (line.rfind("::/", 0) != 0) continue;
        size_t cut = line.find(" <");
        size_t empty = line.find(" Root directory or empty file");
        std::string path = line.substr(0, cut != std::string::npos ? cut : empty);
        // The entry is made before the test for runs, so the root or an empty file is present with
        // an empty chain and differs from a path that was not listed.
        std::vector<unsigned>& chain = chains[DevicePath(path)];
        if (cut == std::string::npos) continue;
        std::string runs = line.substr(cut);
        for (std::sregex_iterator it(runs.begin(), runs.end(), kRun), end; it != end; ++it) {
            unsigned first = std::stoul((*it)[1]);
            unsigned last = (*it)[2].matched ? std::stoul((*it)[2]) : first;
            for (unsigned c = first; c <= last; ++c) chain.push_back(c);
        }
    }
    return chains;
}

void StartLog(const wchar_t* name, bool notices)
{
    CreateDirectoryW(L"\\Temp", nullptr);
    g_logPath = std::wstring(L"\\Temp\\") + name + L".log";
    // A log of an earlier test under the same name is removed, so Log returns the messages of this
    // one alone.
    DeleteFileW(g_logPath.c_str());
    GlobalSettings& g = GetGlobalSettings();
    g.m_bLogErr = g.m_bLogWarn = 1;
    g.m_bLogNotice = notices ? 1 : 0;
    OpenAppLog(g_logPath.c_str());
}

std::string Log()
{
    return testing_support::ReadFileBytes(g_logPath);
}

void StopLog()
{
    CloseAppLog();
    GlobalSettings& g = GetGlobalSettings();
    // All three switches go to 0, whatever they were before StartLog; earlier settings are not
    // restored.
    g.m_bLogErr = g.m_bLogWarn = g.m_bLogNotice = 0;
}

std::string Narrow(const wchar_t* text, UINT codePage)
{
    // With -1 the length includes the terminator: "abc" gives 4 and a string of 3. A failed
    // conversion gives 0 and an empty text 1; both return an empty string without the second call.
    int n = WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(codePage, 0, text, -1, &s[0], n, nullptr, nullptr);
    return s;
}

} // namespace storage_test
