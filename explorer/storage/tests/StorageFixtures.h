// The storage tests' fixtures: FAT images made by make-fat-fixtures and what the outside tools said of them.
#pragma once
#include "explorer/storage/FSEnumSink.h"
#include "explorer/storage/FatVolume.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace storage_test {

// Wine path of a file in the fixture folder.
std::wstring FixturePath(const std::wstring& name);
// The text of a fixture file (empty when missing).
std::string FixtureText(const std::wstring& name);

// Points the raw device name and the card folder at a fixture image; "" takes both away.
void UseImage(const wchar_t* rawDevice, const wchar_t* folder, const std::wstring& image);
// Forgets every name set by UseImage and every pending device failure.
void ForgetImages();

// minfo output as "key" -> "value" for "key: value" and "key=value" lines.
std::map<std::string, std::string> ParseMinfo(const std::string& text);

// One entry of an mdir -/ -a listing.
struct ListedEntry {
    std::string folder;     // "\Documents\DEEP"
    std::string shortName;  // "REPORT~1.CSV", "." or ".."
    std::string longName;   // empty when mdir shows none
    bool directory = false;
    unsigned long size = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};
std::vector<ListedEntry> ParseMdir(const std::string& text);
// One entry as mdir shows it: folder, 8.3 name (upper case), long name, folder or not, size, write date and time.
using Row = std::tuple<std::string, std::string, std::string, bool, unsigned long, int, int, int, int, int>;
std::vector<Row> MdirRows(const std::string& mdirText);
std::string Upper(std::string s);

// Collects what the raw walker hands over, in the form mdir shows it, and the attributes of each path.
class Collector : public CFSEnumSink {
public:
    std::vector<Row> rows;
    std::map<std::string, unsigned> attributes;
    BOOL EnumItemFATFS(FATFINDDATA* e, const wchar_t* folder) override;
    BOOL EnumItemFS(WIN32_FIND_DATAW*, const wchar_t*) override { return TRUE; }
};

// The walk's rows, in any order, are those mdir listed (a listing of more than 60 rows).
void ExpectSameRows(std::vector<Row> expected, std::vector<Row> walked);

// One fixture image on a raw device name with the log on; closed and forgotten after each test.
class RawCardTest : public ::testing::Test {
protected:
    RawCardTest(const wchar_t* device, const wchar_t* log) : m_device(device), m_log(log) {}
    // Whether the volume opened; notices adds the notice records to the log.
    bool Open(const wchar_t* image, bool notices = false);
    // The same for an image outside the fixture folder, by its Wine path.
    bool OpenPath(const std::wstring& image, bool notices = false);
    void TearDown() override;

    FATVOLUME m_volume;

private:
    const wchar_t* m_device;
    const wchar_t* m_log;
};

// mattrib -/ output: "\path" -> attribute bits (0x01 read-only, 0x02 hidden, 0x04 system, 0x20 archive).
std::map<std::string, unsigned> ParseMattrib(const std::string& text);
// mshowfat output: "\path" -> clusters in chain order (empty for an empty file).
std::map<std::string, std::vector<unsigned>> ParseChains(const std::string& text);

// Opens the log in \Temp with the warning and error records on; Log() returns what was written since.
void StartLog(const wchar_t* name, bool notices = false);
std::string Log();
void StopLog();

// Narrow text of a wide string (ASCII and the code page of the fixtures, or the code page given).
std::string Narrow(const wchar_t* text, UINT codePage = CP_ACP);

} // namespace storage_test
