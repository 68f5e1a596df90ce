// The statistics worksheet's CSV files: 8-bit text, one pair a line, x, a comma and y, decimal point ".".
#pragma once
#include <string>

class RegressionModel;

namespace statistics_csv {

constexpr int kMaxPairs = 50;
constexpr size_t kReadLimit = 1 << 20;  // bytes read from a file; the rest is ignored

// Replaces the model's values with the pairs of the text, at most kMaxPairs. Lines whose x or y is not a number
// (a header line, garbage) are skipped; a line with an x and no y adds the x and ends the import. The number of
// x values loaded.
int Parse(const std::string& text, RegressionModel& model);
// Every x with its y, each in the fewest digits that read back to the same double; an x without a y is written
// with an empty y.
std::string Write(const RegressionModel& model);
// 0 when the file could not be opened or read.
int Load(const std::wstring& path, RegressionModel& model);
// 0 when the file could not be created or written.
int Save(const std::wstring& path, const RegressionModel& model);
// ".CSV" appended unless the fourth-last character is ".".
std::wstring WithExtension(const std::wstring& path);

} // namespace statistics_csv
