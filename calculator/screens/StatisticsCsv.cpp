// Reading and writing the statistics worksheet's pairs as CSV text.
#include "StatisticsCsv.h"

#include "NumberText.h"
#include "RegressionModel.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace statistics_csv {

namespace {

// A whole token as a finite number (blanks around it allowed).
bool ParseToken(const std::string& token, double* value)
{
    // begin and end close in on the text between the blanks: " 2.5 " ends with begin 1 and end 4,
    // three characters to parse.
    size_t begin = 0, end = token.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(token[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(token[end - 1]))) --end;
    // An empty or all-blank token is no number, so an empty line is skipped by Parse.
    if (begin == end) return false;
    // Every character must belong to the number: a NUL byte or anything else after it makes the token garbage.
    double parsed = 0;
    if (ParseDecimal(token.data() + begin, token.data() + end, &parsed) != end - begin || !std::isfinite(parsed))
        return false;
    *value = parsed;
    return true;
}

// An empty token counts as blank too, so "5" and "5," both read as an x without a y.
bool IsBlank(const std::string& token)
{
    for (char c : token)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string NumberToken(double value)
{
    char text[40];
    // Fifteen digits keep 0.1 as "0.1". The sum 0.1 + 0.2 would read back as 0.3, a different
    // double, so it is written again with 17 digits, which identify every finite double.
    std::snprintf(text, sizeof text, "%.15g", value);
    if (std::strtod(text, nullptr) != value) std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

} // namespace

int Parse(const std::string& text, RegressionModel& model)
{
    model.Clear();
    size_t at = 0;
    int pairs = 0;
    while (at < text.size() && pairs < kMaxPairs) {
        size_t end = text.find('\n', at);
        // The last line may lack its newline; at then moves past the end of the text and the loop
        // stops.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const size_t comma = line.find(',');
        double x = 0, y = 0;
        // Without a comma the whole line is taken as x.
        if (!ParseToken(line.substr(0, comma), &x)) continue;
        const std::string rest = comma == std::string::npos ? std::string() : line.substr(comma + 1);
        // Values are paired by position, so going on after a lone x would give later y values to
        // the wrong x.
        if (IsBlank(rest)) {
            model.AppendX(x);
            break;
        }
        if (!ParseToken(rest, &y)) continue;
        model.AppendX(x);
        model.AppendY(y);
        ++pairs;
    }
    return model.GetCountX();
}

std::string Write(const RegressionModel& model)
{
    std::string text;
    for (int j = 0; j < model.GetCountX(); ++j) {
        text += NumberToken(model.GetX(j)) + ",";
        if (j < model.GetCountY()) text += NumberToken(model.GetY(j));
        // Parse splits at the newline and drops the carriage return as a blank.
        text += "\r\n";
    }
    return text;
}

int Load(const std::wstring& path, RegressionModel& model)
{
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file) return 0;
    std::string text(kReadLimit, '\0');
    const size_t read = std::fread(&text[0], 1, kReadLimit, file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    // Returning before Parse leaves the model's old values in place.
    if (failed) return 0;
    text.resize(read);
    Parse(text, model);
    return 1;
}

int Save(const std::wstring& path, const RegressionModel& model)
{
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file) return 0;
    const std::string text = Write(model);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The file is closed even after a short write, and a failed close counts as failure because
    // buffered bytes may only be written then.
    return std::fclose(file) == 0 && written;
}

std::wstring WithExtension(const std::wstring& path)
{
    // "data.csv" stays as it is, while "data.json" becomes "data.json.CSV". The length test keeps
    // the index from wrapping on short paths.
    if (path.size() >= 4 && path[path.size() - 4] == L'.') return path;
    return path + L".CSV";
}

} // namespace statistics_csv
