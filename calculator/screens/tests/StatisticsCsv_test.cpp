// The statistics worksheet's CSV files: what loads, what is skipped, what is written, and python3's csv module
// reading a written file back.
#include "StatisticsCsv.h"

#include "HostPython.h"
#include "RegressionModel.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <sstream>

namespace {

// Feeds CSV text to the statistics parser, from memory and from files, and compares the pairs that
// end up in a RegressionModel. Pairs flattens a model into one string, in which an x without its y
// stays visible, so a whole model is compared in one step. The tests cover which lines are taken,
// skipped or end the import, the limit on pairs, and a round trip in which a saved file is read by
// Python and then by Load.
std::string Pairs(const RegressionModel& m)
{
    std::ostringstream out;
    for (int j = 0; j < m.GetCountX(); ++j) {
        // The stream prints six significant digits, so -123456.789012345 appears as -123457; equal
        // strings alone do not prove full precision.
        out << m.GetX(j);
        if (j < m.GetCountY()) out << "," << m.GetY(j);
        out << ";";
    }
    return out.str();
}

struct ParseCase {
    const char* what;
    const char* text;
    const char* pairs;
};

TEST(StatisticsCsv, WhatLoads)
{
    // A bad field skips its line, but a number with a missing or empty y is kept as the last x and
    // stops the import: after "5" the pair 7,8 is not taken.
    const ParseCase cases[] = {
        {"three pairs", "1,2\n2,4\n3,6\n", "1,2;2,4;3,6;"},
        {"carriage returns", "1,2\r\n2,4\r\n", "1,2;2,4;"},
        {"a header line is skipped", "x,y\n1,2\n", "1,2;"},
        {"garbage lines are skipped", "1,2\n\xff\xfe,@@\nabc\n3,4\n", "1,2;3,4;"},
        {"a y that is no number skips the line", "1,abc\n2,4\n", "2,4;"},
        {"a last x without a y ends the import", "1,2\n5\n7,8\n", "1,2;5;"},
        {"an empty y ends it too", "1,2\n5,\n", "1,2;5;"},
        {"no final line feed", "1.5,2", "1.5,2;"},
        {"empty", "", ""},
        {"full precision", "0.1,1e-07\n", "0.1,1e-07;"},
        {"blanks around numbers", " 1 , 2 \n", "1,2;"},
        {"infinity is no number", "inf,1\n1e999,2\n3,4\n", "3,4;"},
    };
    for (const ParseCase& c : cases) {
        RegressionModel m;
        statistics_csv::Parse(c.text, m);
        EXPECT_EQ(c.pairs, Pairs(m)) << c.what;
    }
    // A field with a NUL byte is garbage, whatever follows the byte.
    const std::string withNul[] = {std::string("1\0junk,2\n3,4\n", 13), std::string("1,2\0junk\n3,4\n", 13)};
    // The length 13 is given because a string built from the literal alone would end at the NUL
    // byte, leaving just "1" or "1,2" to parse.
    for (const std::string& text : withNul) {
        RegressionModel m;
        statistics_csv::Parse(text, m);
        EXPECT_EQ("3,4;", Pairs(m)) << text.c_str();
    }
}

TEST(StatisticsCsv, FiftyPairsAtMostFromAHugeFileQuickly)
{
    std::string text;
    // Line i holds i and 2i, so the last of the fifty pairs, at index 49, must be 49 and 98.
    for (int i = 0; i < 100000; ++i) text += std::to_string(i) + "," + std::to_string(2 * i) + "\n";
    RegressionModel m;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(statistics_csv::kMaxPairs, statistics_csv::Parse(text, m));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(49, m.GetX(49));
    EXPECT_EQ(98, m.GetY(49));

    // The same from a file: only the first megabyte is read.
    const std::wstring path = L"\\Temp\\huge.csv";
    CreateDirectoryW(L"\\Temp", nullptr);
    FILE* f = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(nullptr, f);
    // The text is 1,233,335 bytes long, so the file is larger than the part Load reads.
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    RegressionModel fromFile;
    EXPECT_EQ(1, statistics_csv::Load(path, fromFile));
    EXPECT_EQ(statistics_csv::kMaxPairs, fromFile.GetCountX());
    // The model still holds the fifty pairs here, which shows whether Load clears it before the
    // file is open.
    EXPECT_EQ(0, statistics_csv::Load(L"\\Temp\\no such folder\\none.csv", fromFile));
    EXPECT_EQ(statistics_csv::kMaxPairs, fromFile.GetCountX()) << "a failed load changes nothing";
    DeleteFileW(path.c_str());
}

TEST(StatisticsCsv, WrittenFilesReadBackTheSameInPython)
{
    RegressionModel m;
    const double xs[] = {1.5, 4e-7, -123456.789012345, 1e300};
    const double ys[] = {2, 0.1, 1.0 / 3, -2.5e-300};
    for (int i = 0; i < 4; ++i) {
        m.AppendX(xs[i]);
        m.AppendY(ys[i]);
    }
    // It is saved with an empty second field, which the script prints as "-" and Load takes as the
    // x that ends the import.
    m.AppendX(7);  // an x without its y
    const std::wstring path = statistics_csv::WithExtension(L"\\Temp\\pairs");
    EXPECT_EQ(L"\\Temp\\pairs.CSV", path);
    EXPECT_EQ(L"\\Temp\\pairs.txt", statistics_csv::WithExtension(L"\\Temp\\pairs.txt"));
    ASSERT_EQ(1, statistics_csv::Save(path, m));
    // The empty newline argument leaves line ends to the csv module. The script tests each field
    // first, since float('') would raise an error.
    const std::string script = "import csv\n"
                               "for row in csv.reader(open('" + host_python::HostPath("\\Temp\\pairs.CSV") +
                               "', newline='')):\n"
                               "    print(';'.join(repr(float(v)) if v else '-' for v in row))\n";
    EXPECT_EQ("1.5;2.0\n4e-07;0.1\n-123456.789012345;0.3333333333333333\n1e+300;-2.5e-300\n7.0;-\n",
              host_python::Run(script));
    RegressionModel back;
    ASSERT_EQ(1, statistics_csv::Load(path, back));
    EXPECT_EQ(Pairs(m), Pairs(back));
    // Compared exactly, because Pairs would hide a difference beyond six digits, as in 1.0 / 3.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ys[i], back.GetY(i));
    EXPECT_EQ(0, statistics_csv::Save(L"\\Temp\\no such folder\\x.csv", m));
    DeleteFileW(path.c_str());
}

} // namespace
