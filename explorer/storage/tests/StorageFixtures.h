// The storage tests' fixtures: FAT images made by make-fat-fixtures and what the outside tools said of them.
#pragma once
#include "explorer/storage/FatVolume.h"

#include <map>
#include <string>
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
// mattrib -/ output: "\path" -> attribute bits (0x01 read-only, 0x02 hidden, 0x04 system, 0x20 archive).
std::map<std::string, unsigned> ParseMattrib(const std::string& text);
// mshowfat output: "\path" -> clusters in chain order (empty for an empty file).
std::map<std::string, std::vector<unsigned>> ParseChains(const std::string& text);

// Opens the log in \Temp with the warning and error records on; Log() returns what was written since.
void StartLog(const wchar_t* name, bool notices = false);
std::string Log();
void StopLog();

// Narrow text of a wide string (ASCII and the code page of the fixtures).
std::string Narrow(const wchar_t* text);

} // namespace storage_test
