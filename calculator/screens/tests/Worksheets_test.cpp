// End to end: the worksheets of the real Abacor.exe on the test device: keys typed through the main dialog, the
// worksheets' own keys, their rows as the worksheet's window text, the results list, the graph view, the CSV
// files read back by python3's csv module, and the registry values kept across a restart.
#include "HostPython.h"
#include "ProgramFixture.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/TestDevice.h"

#include <gtest/gtest.h>

#include <sddl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace testing_support;
using namespace program_fixture;

namespace {

const wchar_t kSheetsKey[] = L"SOFTWARE\\Zantrel\\Abacor\\Worksheets";
constexpr UINT kKeypadKey = WM_USER + 1;
constexpr int kWorksheetId = 1200;
enum Code { kTvm = 0, kGraph = 1, kStat = 2, kClose = 3, kQuad = 4, kDep = 5, kCash = 6, kPercent = 7, kICon = 8,
            kDate = 9, kProfit = 10, kBreakEven = 11 };
enum WsKey { kUp = 0, kDown = 1, kClear = 2, kCalc = 3, kPlot = 4, kLoad = 5, kSave = 6, kNext = 8 };

// "label=value" rows of a worksheet's window text; the selected row's label is under "*", the note under "!".
std::map<std::wstring, std::wstring> Rows(const std::wstring& text)
{
    std::map<std::wstring, std::wstring> rows;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find(L'|', at);
        if (end == std::wstring::npos) end = text.size();
        const std::wstring part = text.substr(at, end - at);
        if (!part.empty() && part[0] == L'!') {
            rows[L"!"] = part.substr(1);
        } else if (const size_t eq = part.find(L'='); eq != std::wstring::npos) {
            std::wstring label = part.substr(0, eq);
            if (!label.empty() && label[0] == L'*') rows[L"*"] = label = label.substr(1);
            rows[label] = part.substr(eq + 1);
        }
        at = end + 1;
    }
    return rows;
}

// The labels of the rows in order; *selected the index of the selected one.
std::vector<std::wstring> Labels(const std::wstring& text, int* selected)
{
    std::vector<std::wstring> labels;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(L'|', at);
        if (end == std::wstring::npos) end = text.size();
        std::wstring part = text.substr(at, end - at);
        if (!part.empty() && part[0] != L'!') {
            if (part[0] == L'*') *selected = int(labels.size()), part = part.substr(1);
            labels.push_back(part.substr(0, part.find(L'=')));
        }
        at = end + 1;
    }
    return labels;
}

// The results list's rows: "label<TAB>value" lines.
std::map<std::wstring, std::wstring> ResultRows(const std::wstring& text)
{
    std::map<std::wstring, std::wstring> rows;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(L'\n', at);
        if (end == std::wstring::npos) end = text.size();
        const std::wstring line = text.substr(at, end - at);
        const size_t tab = line.find(L'\t');
        if (tab != std::wstring::npos) rows[line.substr(0, tab)] = line.substr(tab + 1);
        at = end + 1;
    }
    return rows;
}

double Number(const std::wstring& text) { return std::wcstod(text.c_str(), nullptr); }

std::vector<unsigned char> ReadBinary(const wchar_t* name)
{
    std::vector<unsigned char> data(16);
    DWORD size = DWORD(data.size());
    if (RegGetValueW(HKEY_CURRENT_USER, kSheetsKey, name, RRF_RT_REG_BINARY, nullptr, data.data(), &size) != ERROR_SUCCESS)
        return {};
    data.resize(size);
    return data;
}

// Ends the program by closing its main dialog: the menu's Exit follows Options and Help, its position depends on
// the layout's groups.
class Worksheets : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure()) return;
        WriteDword(L"General", L"PlaySounds", 0);
        WriteDword(L"Menu", L"SelectedWindow", 0);
        RegDeleteTreeW(HKEY_CURRENT_USER, kSheetsKey);
    }

    void Start() { ASSERT_NE(nullptr, Launch()); }

    // Sends a key and waits until the program has handled it, or has opened a modal window for it (its main
    // dialog is then disabled), which the test goes on to answer; State() waits for the rest of its handling.
    void Key(int group, int code, HWND to = nullptr)
    {
        SendAndAwait(to ? to : dialog_, kKeypadKey, WPARAM(group), LPARAM(code), dialog_, &lastKey_);
    }
    // Waits until the program has handled the last key sent (a key that opened a modal window, once it closed).
    void Settle()
    {
        if (lastKey_) {
            EXPECT_TRUE(WaitUntil([this] { return Answered(lastKey_); })) << "key " << lastKey_;
        }
    }

    // A worksheet's own key, as its button posts it.
    void Sheet(int code) { Key(12, code, sheet_); }

    HWND Open(int code)
    {
        Key(13, code);
        WaitUntil([this, code] { return GetDlgItem(dialog_, kWorksheetId + code) != nullptr; });
        sheet_ = GetDlgItem(dialog_, kWorksheetId + code);
        return sheet_;
    }

    // Types a number with the calculator's keys: digits, point and the sign key.
    void Type(const std::wstring& number)
    {
        Key(8, 0);
        for (wchar_t c : number) {
            if (c >= L'0' && c <= L'9') Key(0, c - L'0');
            else if (c == L'.') Key(0, 16);
        }
        if (!number.empty() && number[0] == L'-') Key(2, 18);
    }

    // Moves the selection to the row with the label (Up and Down keys of the worksheet).
    void Select(const std::wstring& label)
    {
        for (int guard = 0; guard < 70 && State()[L"*"] != label; ++guard) {
            int selected = -1;
            const std::vector<std::wstring> labels = Labels(WindowText(sheet_), &selected);
            const int target = int(std::find(labels.begin(), labels.end(), label) - labels.begin());
            Sheet(target > selected ? kDown : kUp);
        }
        ASSERT_EQ(label, State()[L"*"]);
    }

    void Enter(const std::wstring& label, const std::wstring& number)
    {
        Select(label);
        Type(number);
    }

    std::map<std::wstring, std::wstring> State()
    {
        Settle();
        return Rows(WindowText(sheet_));
    }

    // The results list opened by Calc: its rows, then closed with Done.
    std::map<std::wstring, std::wstring> Results(std::wstring* all = nullptr)
    {
        HWND list = nullptr;
        HWND box = nullptr;
        WaitUntil([&] {
            box = FindWindowW(nullptr, L"Results");
            list = box && IsWindowVisible(box) ? GetDlgItem(box, 1054) : nullptr;
            return list && !WindowText(list).empty();
        });
        if (!list) return {};
        {
            // Rows of the screen's size: on the square 480 screen they kept 96-dpi type, 30 rows a page.
            RECT client = {};
            GetClientRect(list, &client);
            const int perPage = int(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
            const int shorter = std::min(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
            EXPECT_GT(perPage > 0 ? client.bottom / perPage * 30 : 0, shorter)
                << perPage << " result rows in " << client.bottom << " pixels";
        }
        const std::wstring text = WindowText(list);
        if (all) *all = text;
        if (!shotName_.empty()) {
            Shot(shotName_);
            shotName_.clear();
        }
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        WaitUntil([box] { return !IsWindow(box); });
        Settle();
        return ResultRows(text);
    }

    // The graph view's state text (edges, gaps, mode); the view itself goes to view_.
    HWND GraphView()
    {
        HWND view = nullptr;
        WaitUntil([&] {
            view = FindWindowW(L"#32770", L"Graph");
            return view && IsWindowVisible(view) && !WindowText(GetDlgItem(view, 1055)).empty();
        });
        view_ = view;
        return view ? GetDlgItem(view, 1055) : nullptr;
    }
    // Closes the graph view and waits for the Plot key's handling to end.
    void CloseGraphView()
    {
        PostMessageW(view_, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        WaitUntil([this] { return !IsWindow(view_); });
        Settle();
    }

    // The device screen, the device's screen size in the name: a device of another size (run-on-screen) has
    // it at the end of its folder's name, the test device is 240x320.
    static std::wstring ShotPath(const std::wstring& name)
    {
        wchar_t home[512] = {};
        GetEnvironmentVariableW(L"DEVICE_HOME", home, 512);
        const std::wstring folder = home;
        const size_t dash = folder.rfind(L'-');
        std::wstring screen = dash == std::wstring::npos ? L"" : folder.substr(dash + 1);
        if (screen.find(L'x') == std::wstring::npos || screen.find_first_not_of(L"0123456789x") != std::wstring::npos)
            screen = L"240x320";
        return ScreenshotPath(name + L"-" + screen);
    }
    void Shot(const std::wstring& name) { EXPECT_TRUE(CaptureSettledScreenToPng(ShotPath(name))); }

    HWND sheet_ = nullptr;
    HWND view_ = nullptr;
    std::wstring shotName_;
    ULONG_PTR lastKey_ = 0;
};

} // namespace

TEST_F(Worksheets, TvmSolvesThePaymentKeepsFullValuesAndSurvivesARestart)
{
    WriteDword(L"Advanced", L"TVM", 1);        // payments at the end of each period
    WriteDword(L"Calculator", L"Notation", 1); // Fixed: the display rounds to two decimals
    Start();
    ASSERT_NE(nullptr, Open(kTvm));
    EXPECT_TRUE(IsWindowVisible(sheet_));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog_, 1001))) << "the display is covered";
    auto rows = State();
    EXPECT_EQ(L"1", rows[L"NTrm"]);
    EXPECT_EQ(L"12", rows[L"P/Y"]);
    EXPECT_EQ(L"12", rows[L"C/Y"]);

    Enter(L"NTrm", L"360");
    Enter(L"I/Yr", L"0.4167");
    Enter(L"PVal", L"200000");
    Select(L"PMT");
    rows = State();
    EXPECT_EQ(L"0.4167", rows[L"I/Yr"]) << "the full value, not the Fixed display's 0.42";
    Enter(L"I/Yr", L"6");
    Select(L"PMT");
    Sheet(kCalc);
    rows = State();
    EXPECT_EQ(0u, rows[L"PMT"].find(L"-1199.10")) << rows[L"PMT"];
    Shot(L"Worksheet-TVM");

    // 70000 periods do not fit: the model keeps 360 and the screen says so.
    Enter(L"NTrm", L"70000");
    Sheet(kDown);
    rows = State();
    EXPECT_EQ(L"360", rows[L"NTrm"]);
    EXPECT_EQ(L"NTrm: 1 to 32767", rows[L"!"]);

    // A value typed and not left is kept by Close.
    Enter(L"FVal", L"5000");
    Key(13, kClose);
    EXPECT_EQ(nullptr, GetDlgItem(dialog_, kWorksheetId + kTvm));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog_, 1001)));
    const auto periods = ReadBinary(L"WSTVM_NTrm");
    ASSERT_EQ(4u, periods.size());
    EXPECT_EQ(360, periods[0] | periods[1] << 8);
    const auto future = ReadBinary(L"WSTVM_FVal");
    ASSERT_EQ(8u, future.size());
    double fv = 0;
    memcpy(&fv, future.data(), 8);
    EXPECT_EQ(5000.0, fv);
    EXPECT_EQ(0, Exit());

    // After a restart, payments at the beginning: PMT / (1 + i) with i the monthly rate.
    WriteDword(L"Advanced", L"TVM", 0);
    Start();
    Open(kTvm);
    rows = State();
    EXPECT_EQ(L"360", rows[L"NTrm"]);
    EXPECT_EQ(L"6", rows[L"I/Yr"]);
    EXPECT_EQ(L"5000", rows[L"FVal"]);
    Type(L"0");
    Enter(L"FVal", L"0");
    Select(L"PMT");
    Sheet(kCalc);
    const double i = 0.06 / 12;
    const double end = -200000 * i / (1 - std::pow(1 + i, -360));
    EXPECT_NEAR(end / (1 + i), Number(State()[L"PMT"]), 1e-6);
}

namespace {

struct SmallCase {
    const char* what;
    int code;
    std::vector<std::pair<std::wstring, std::wstring>> inputs;
    std::wstring calcRow;
    std::map<std::wstring, std::wstring> expected;  // rows after Calc
    std::wstring refusedRow, refusedValue, note, keptValue;  // a value refused (or brought into range)
};

} // namespace

TEST_F(Worksheets, SmallWorksheetsSolveAWorkedCaseAndRefuseABadValue)
{
    const SmallCase cases[] = {
        {"break-even", kBreakEven, {{L"FCost", L"1000"}, {L"VCost", L"5"}, {L"Price", L"15"}}, L"Qnty",
         {{L"Qnty", L"100"}}, L"Price", L"5", L"Qnty: no solution", L"5"},
        {"profit margin", kProfit, {{L"Cost", L"80"}, {L"Price", L"100"}}, L"Profit", {{L"Profit", L"20"}},
         L"Price", L"0", L"Profit: no solution", L"0"},
        {"percent change", kPercent, {{L"PVal", L"100"}, {L"%CH", L"10"}, {L"#PD", L"2"}}, L"FVal",
         {{L"FVal", L"121"}}, L"#PD", L"0", L"#PD: 1 to 32767", L"2"},
        {"interest conversion", kICon, {{L"C/Y", L"12"}, {L"NOM", L"12"}}, L"EFF", {{L"EFF", L"12.6825030132"}},
         L"C/Y", L"0", L"C/Y: 1 to 32767", L"12"},
        {"depreciation", kDep,
         {{L"Life", L"5"}, {L"SMnth", L"7"}, {L"SYear", L"2006"}, {L"Cost", L"10000"}, {L"Sal", L"1000"}, {L"Year", L"2011"}},
         L"Year", {{L"Dep", L"900"}, {L"RBVal", L"1000"}, {L"RDVal", L"0"}, {L"*", L"Dep"}}, L"SMnth", L"13",
         L"SMnth: 0 to 12", L"7"},
        {"date", kDate,
         {{L"SYear", L"2024"}, {L"SMnth", L"1"}, {L"SDay", L"1"}, {L"EYear", L"2024"}, {L"EMnth", L"3"}, {L"EDay", L"1"}},
         L"EDay", {{L"Dif", L"60"}, {L"Df360", L"60"}, {L"*", L"Dif"}}, L"", L"", L"", L""},
    };
    Start();
    for (const SmallCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(nullptr, Open(c.code));
        for (const auto& input : c.inputs) Enter(input.first, input.second);
        Select(c.calcRow);
        Sheet(kCalc);
        auto rows = State();
        for (const auto& e : c.expected) EXPECT_EQ(e.second, rows[e.first]) << e.first;
        Shot(std::wstring(L"Worksheet-") + std::wstring(c.what, c.what + strlen(c.what)));
        if (!c.refusedRow.empty()) {
            Enter(c.refusedRow, c.refusedValue);
            // Calc on the row solved before, or leaving the row.
            if (c.note.find(L"no solution") != std::wstring::npos) {
                Select(c.calcRow);
                Sheet(kCalc);
            } else {
                Sheet(c.refusedRow == L"SMnth" ? kDown : kUp);
            }
            rows = State();
            EXPECT_EQ(c.note, rows[L"!"]);
            EXPECT_EQ(c.keptValue, rows[c.refusedRow]);
        }
        Key(13, kClose);
    }
    // The date's day beyond the month's length is brought to the month's last day, and the row shows it.
    Open(kDate);
    Enter(L"SMnth", L"4");
    Enter(L"SDay", L"31");
    Sheet(kDown);
    auto rows = State();
    EXPECT_EQ(L"30", rows[L"SDay"]);
    EXPECT_EQ(L"SDay set to 30", rows[L"!"]);
    Key(13, kClose);
    // The inputs of the stored worksheets are in the registry.
    EXPECT_EQ(8u, ReadBinary(L"WSBrkE_Qnty").size());
    EXPECT_EQ(4u, ReadBinary(L"WSICon_CY").size());
    EXPECT_EQ(4u, ReadBinary(L"WSDep_Life").size());
    EXPECT_EQ(4u, ReadBinary(L"WSPC_PD").size());
    EXPECT_EQ(8u, ReadBinary(L"WSProf_Profit").size());
}

TEST_F(Worksheets, CashFlowAndQuadraticListTheirRows)
{
    Start();
    ASSERT_NE(nullptr, Open(kCash));
    Enter(L"CV3", L"250");
    Sheet(kDown);
    auto rows = State();
    EXPECT_EQ(L"250", rows[L"CV3"]);
    EXPECT_EQ(L"FQ3", rows[L"*"]);
    Sheet(kCalc);
    std::wstring all;
    shotName_ = L"Worksheet-cash-flow-results";
    rows = Results(&all);
    EXPECT_EQ(L"250", rows[L"CV3"]);
    EXPECT_EQ(L"1", rows[L"FQ30"]);
    EXPECT_EQ(59, std::count(all.begin(), all.end(), L'\n')) << "sixty rows";
    Shot(L"Worksheet-cash-flow");
    Sheet(kClear);
    rows = State();
    EXPECT_EQ(L"CV1", rows[L"*"]);
    EXPECT_EQ(L"250", rows[L"CV3"]) << "Clear keeps the values";
    EXPECT_EQ(L"0", rows[L"CV1"]);
    Key(13, kClose);

    struct QuadCase {
        const wchar_t *a, *b, *c, *type, *x1, *secondLabel, *second;
    } quads[] = {{L"1", L"-3", L"2", L"Two real Solutions", L"1", L"X2 = ", L"2"},
                 {L"1", L"2", L"5", L"Imaginary Solution", L"-1 + 2i", L"X2 = ", L"-1 - 2i"},
                 {L"1", L"100000000", L"1", L"Two real Solutions", L"-100000000", L"X2 = ", L"-1.e-008"},
                 {L"0", L"0", L"0", L"Equation of a Line", L"Every x is a solution", L"f(x) = ", L"0"},
                 {L"0", L"2", L"-4", L"Equation of a Line", L"2", L"f(x) = ", L"2x - 4"}};
    ASSERT_NE(nullptr, Open(kQuad));
    for (const QuadCase& q : quads) {
        SCOPED_TRACE(q.type);
        Enter(L"A", q.a);
        Enter(L"B", q.b);
        Enter(L"C", q.c);
        Sheet(kCalc);
        shotName_ = q.a == std::wstring(L"1") && q.b == std::wstring(L"2") ? L"Worksheet-quadratic-results" : L"";
        rows = Results();
        EXPECT_EQ(q.type, rows[L"Sol. Type"]);
        EXPECT_EQ(q.x1, rows[L"X1 = "]);
        EXPECT_EQ(q.second, rows[q.secondLabel]);
    }
    Shot(L"Worksheet-quadratic");
    // The parabola of the last coefficients: a line, no gaps.
    Enter(L"A", L"1");
    Sheet(kPlot);
    HWND view = GraphView();
    ASSERT_NE(nullptr, view);
    EXPECT_NE(std::wstring::npos, WindowText(view).find(L"|gaps 0 -1 -1 -1")) << WindowText(view);
    CloseGraphView();
}

namespace {

// Answers the program's file dialog of the title with the path, as a user typing it and pressing OK would.
bool AnswerFileDialog(const wchar_t* title, const std::wstring& path)
{
    // The file name field: the dialog's only edit control, inside its name combo box; the dialog shows once
    // it is filled.
    HWND box = nullptr;
    HWND name = nullptr;
    auto findName = [](HWND w, LPARAM out) {
        wchar_t cls[16] = {};
        GetClassNameW(w, cls, 16);
        if (lstrcmpiW(cls, L"Edit") != 0) return TRUE;
        *reinterpret_cast<HWND*>(out) = w;
        return FALSE;
    };
    WaitUntil([&] {
        box = FindWindowW(L"#32770", title);
        if (box && IsWindowVisible(box)) EnumChildWindows(box, findName, reinterpret_cast<LPARAM>(&name));
        return name != nullptr;
    });
    if (!box) {
        EnumWindows(
            [](HWND w, LPARAM) {
                wchar_t cls[64] = {};
                GetClassNameW(w, cls, 64);
                if (IsWindowVisible(w)) fprintf(stderr, "window %ls '%ls'\n", cls, WindowText(w).c_str());
                return TRUE;
            },
            0);
        return false;
    }
    if (!name) return false;
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    return WaitUntil([box] { return !IsWindow(box); });
}

void WriteDeviceFile(const wchar_t* path, const std::string& text)
{
    CreateDirectoryW(L"\\Temp", nullptr);
    FILE* f = _wfopen(path, L"wb");
    ASSERT_NE(nullptr, f);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

} // namespace

TEST_F(Worksheets, StatisticsFitsPlotsAndKeepsItsPairsInCsvFiles)
{
    Start();
    ASSERT_NE(nullptr, Open(kStat));
    const wchar_t* const values[] = {L"1", L"2", L"2", L"4", L"3", L"6"};
    for (int i = 0; i < 6; ++i) {
        if (i) Sheet(kDown);
        Type(values[i]);
    }
    auto rows = State();
    EXPECT_EQ(L"3", rows[L"x2"]);
    EXPECT_EQ(L"6", rows[L"y2"]);
    Shot(L"Worksheet-statistics");
    Sheet(kCalc);
    shotName_ = L"Worksheet-statistics-results";
    auto results = Results();
    EXPECT_EQ(L"2", results[L"Slope"]);
    EXPECT_EQ(L"0", results[L"Y Int"]);
    EXPECT_EQ(L"1", results[L"Regression"]);
    EXPECT_EQ(L"2", results[L"Mean x"]);
    EXPECT_EQ(L"56", results[L"Sum y\x00B2"]);

    // A pair beyond the next free place is refused.
    Sheet(kDown);
    Sheet(kDown);
    Sheet(kDown);
    Type(L"9");
    rows = State();
    EXPECT_EQ(L"x4", rows[L"*"]);
    EXPECT_EQ(L"0", rows[L"x4"]);
    EXPECT_EQ(L"x4: fill the pairs in order", rows[L"!"]);

    // The points with the fitted line, the view fitted to them.
    Sheet(kPlot);
    HWND view = GraphView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(0u, WindowText(view).find(L"6.18|1.78|0.89|3.09|gaps 0 -1 -1 -1")) << WindowText(view);
    Shot(L"Worksheet-statistics-graph");
    CloseGraphView();

    // Saved with full precision to a name without extension; python3's csv module reads the same numbers.
    DeleteFileW(L"\\Temp\\pairs.CSV");
    Sheet(kSave);
    ASSERT_TRUE(AnswerFileDialog(L"Save to CSV File", L"\\Temp\\pairs"));
    // The program writes once its dialog has gone.
    Settle();
    bool exists = false;
    ReadFileBytes(L"\\Temp\\pairs.CSV", &exists);
    ASSERT_TRUE(exists);
    EXPECT_EQ("1.0,2.0\n2.0,4.0\n3.0,6.0\n",
              host_python::Run("import csv\nfor row in csv.reader(open('" + host_python::HostPath("\\Temp\\pairs.CSV") +
                               "', newline='')):\n    print(','.join(repr(float(v)) for v in row))\n"));

    // Each file written, loaded through the file dialog; the rows after it.
    auto load = [&](const wchar_t* path, const std::string& text) {
        WriteDeviceFile(path, text);
        Sheet(kLoad);
        EXPECT_TRUE(AnswerFileDialog(L"Open CSV File", path)) << path;
        return State();
    };

    // A file with a header line and garbage loads its pairs only.
    rows = load(L"\\Temp\\header.csv", "x,y\r\n0.5,1e-7\r\n\xff\xfe garbage\r\n2.25,-3\r\n");
    EXPECT_EQ(L"0.5", rows[L"x0"]);
    EXPECT_EQ(L"0.0000001", rows[L"y0"]);
    EXPECT_EQ(L"2.25", rows[L"x1"]);
    EXPECT_EQ(L"-3", rows[L"y1"]);
    EXPECT_EQ(L"0", rows[L"x2"]);

    // 100,000 lines: the first fifty pairs, at once.
    std::string huge;
    for (int i = 0; i < 100000; ++i) huge += std::to_string(i) + "," + std::to_string(i * 3) + "\n";
    const DWORD start = GetTickCount();
    rows = load(L"\\Temp\\huge.csv", huge);
    EXPECT_LT(GetTickCount() - start, 15000u);
    EXPECT_EQ(L"24", rows[L"x24"]);
    EXPECT_EQ(L"72", rows[L"y24"]);

    // A file without one pair keeps the pairs and says so.
    rows = load(L"\\Temp\\garbage.csv", "x,y\r\nnot,numbers\r\n\xff\xfe\r\n");
    EXPECT_EQ(L"24", rows[L"x24"]);
    EXPECT_EQ(L"No pairs found in the file", rows[L"!"]);
    Shot(L"Worksheet-statistics-no-pairs");
    for (const wchar_t* file :
         {L"\\Temp\\pairs.CSV", L"\\Temp\\header.csv", L"\\Temp\\huge.csv", L"\\Temp\\garbage.csv"})
        DeleteFileW(file);
}

TEST_F(Worksheets, FunctionGraphPlotsWithGapsZoomsAndRestoresTheEntryMode)
{
    WriteDword(L"Calculator", L"CalcMode", 1);  // algebraic
    HKEY key;
    RegCreateKeyExW(HKEY_CURRENT_USER, kSheetsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    const wchar_t* const functions[] = {L"sin(X)", L"1/X", L"sqrt(X", L""};
    for (int i = 0; i < 4; ++i)
        RegSetValueExW(key, (L"WSGraph_" + std::to_wstring(i)).c_str(), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(functions[i]), DWORD((wcslen(functions[i]) + 1) * 2));
    RegCloseKey(key);
    Start();
    ASSERT_NE(nullptr, Open(kGraph));
    auto rows = State();
    EXPECT_EQ(L"sqrt(X", rows[L"F3(X)"]);
    EXPECT_EQ(L"", rows[L"F4(X)"]);
    Shot(L"Worksheet-function-graph");
    Sheet(kNext);
    Shot(L"Worksheet-function-graph-page2");
    Sheet(kNext);
    Sheet(kNext);

    Sheet(kPlot);
    HWND view = GraphView();
    ASSERT_NE(nullptr, view);
    std::wstring text = WindowText(view);
    EXPECT_EQ(0u, text.find(L"5|-5|-5|5|gaps 0 ")) << text;
    EXPECT_NE(std::wstring::npos, text.find(L" 1 -1|")) << "sqrt(X) has no value left of 0: " << text;
    Shot(L"Worksheet-graph-view");

    // The view's state text begins with its edges; the text once it begins with the expected ones.
    auto edges = [&](const wchar_t* expected) {
        return AwaitValue([&] { return WindowText(view).substr(0, wcslen(expected)); }, std::wstring(expected));
    };
    SendCommand(view_, 32792);  // Zoom in
    EXPECT_EQ(L"2.5|-2.5|-2.5|2.5|", edges(L"2.5|-2.5|-2.5|2.5|"));
    // A short drag does not zoom; a long one zooms to its rectangle. The stylus messages are sent, so each
    // drag has been handled when it returns; the view publishes its state when it paints.
    RECT client;
    GetClientRect(view_, &client);
    const int cx = client.right / 2, cy = client.bottom / 2;
    auto stylus = [&](UINT message, WPARAM buttons, int x, int y) {
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(view_, message, buttons, MAKELPARAM(x, y), SMTO_NORMAL, kPatientMs, &answer);
    };
    auto drag = [&](int fromX, int fromY, int toX, int toY) {
        stylus(WM_LBUTTONDOWN, MK_LBUTTON, fromX, fromY);
        stylus(WM_MOUSEMOVE, MK_LBUTTON, toX, toY);
        stylus(WM_LBUTTONUP, 0, toX, toY);
    };
    drag(cx - 20, cy - 20, cx + 20, cy + 20);
    EXPECT_TRUE(WaitForPaint(view_));
    EXPECT_EQ(0u, WindowText(view).find(L"2.5|-2.5|-2.5|2.5|")) << "a 40-pixel drag: " << WindowText(view);
    drag(cx - client.right / 4, cy - client.bottom / 4, cx + client.right / 4, cy + client.bottom / 4);
    EXPECT_EQ(L"1.25|-1.25|-1.25|1.25|", edges(L"1.25|-1.25|-1.25|1.25|"));
    // A zoom rectangle from the middle to within a tenth of the bottom-right corner zooms (it does not pan):
    // the view's left and top edges are the middle of the old view.
    drag(cx, cy, client.right - 3, client.bottom - 3);
    EXPECT_TRUE(WaitForPaint(view_));
    text = WindowText(view);
    std::wstringstream zoomed(text);
    double top = 9, bottom = 9, left = 9, right = 9;
    wchar_t bar;
    zoomed >> top >> bar >> bottom >> bar >> left >> bar >> right;
    EXPECT_NEAR(0, top, 0.05) << text;
    EXPECT_NEAR(0, left, 0.05) << text;
    EXPECT_LT(right, 1.25) << text;

    ASSERT_TRUE(PickMenuItem(view_, L"Mode", L"Translate"));
    EXPECT_TRUE(WaitUntil([&] { return WindowText(view).find(L"|mode 1") != std::wstring::npos; })) << WindowText(view);
    EXPECT_TRUE(GetMenuItemState(view_, L"Mode", L"Translate").checked);
    EXPECT_FALSE(GetMenuItemState(view_, L"Mode", L"Zoom").checked);
    EXPECT_TRUE(GetMenuItemState(view_, L"Graph", L"sin(X)").checked) << "the lowest function is traced";
    SendCommand(view_, 32789);  // Reset
    EXPECT_EQ(L"5|-5|-5|5|", edges(L"5|-5|-5|5|"));
    CloseGraphView();
    EXPECT_EQ(L"sqrt(X)", State()[L"F3(X)"]) << "the row keeps the added bracket";

    Key(13, kClose);
    EXPECT_EQ(0, Exit());
    DWORD mode = 9, size = sizeof(mode);
    RegGetValueW(HKEY_CURRENT_USER, (std::wstring(kAppKey) + L"\\Calculator").c_str(), L"CalcMode", RRF_RT_REG_DWORD,
                 nullptr, &mode, &size);
    EXPECT_EQ(1u, mode) << "Close gives the calculator its entry mode back";
    wchar_t saved[64] = {};
    DWORD bytes = sizeof(saved);
    RegGetValueW(HKEY_CURRENT_USER, kSheetsKey, L"WSGraph_2", RRF_RT_REG_SZ, nullptr, saved, &bytes);
    EXPECT_STREQ(L"sqrt(X)", saved);
}

TEST_F(Worksheets, KeysGoToTheWorksheetInFront)
{
    Start();
    HWND tvm = Open(kTvm);
    HWND date = Open(kDate);
    ASSERT_NE(nullptr, tvm);
    ASSERT_NE(nullptr, date);
    // Key releases, the wheel and characters are posted: the program takes them from its queue.
    auto row = [](HWND sheet, const wchar_t* label) { return Rows(WindowText(sheet))[label]; };
    PostMessageW(dialog_, WM_KEYUP, VK_DOWN, 0);
    EXPECT_EQ(L"SMnth", AwaitValue([&] { return row(date, L"*"); }, std::wstring(L"SMnth")));
    EXPECT_EQ(L"NTrm", Rows(WindowText(tvm))[L"*"]);
    EXPECT_EQ(tvm, Open(kTvm)) << "the same worksheet again";
    // A backward turn of the wheel is Down.
    PostMessageW(dialog_, WM_MOUSEWHEEL, MAKEWPARAM(0, 0x10000 - WHEEL_DELTA), 0);
    EXPECT_EQ(L"I/Yr", AwaitValue([&] { return row(tvm, L"*"); }, std::wstring(L"I/Yr")));
    EXPECT_EQ(L"SMnth", Rows(WindowText(date))[L"*"]);
    // Numbers typed go to the worksheet in front; letters change nothing (the digit posted after the letter
    // shows when the letter has been taken).
    Type(L"5");
    PostMessageW(dialog_, WM_CHAR, L'q', 0);
    PostMessageW(dialog_, WM_CHAR, L'0', 0);
    EXPECT_EQ(L"50", AwaitValue([&] { return row(tvm, L"I/Yr"); }, std::wstring(L"50")));
    // A number too large for a double reaches the row as "infinity", which is refused.
    Select(L"PVal");
    Key(8, 0);
    Key(0, 9);
    Key(1, 4);
    for (int i = 0; i < 3; ++i) Key(0, 9);
    Key(5, 0);
    Sheet(kDown);
    auto rows = State();
    EXPECT_EQ(L"0", rows[L"PVal"]);
    EXPECT_EQ(L"PVal: a number", rows[L"!"]);
}

TEST_F(Worksheets, AFailedSaveOfTheInputsIsNotedOnce)
{
    // The worksheets' key takes reads only, so every save fails; the key is given back before the settings go.
    struct ReadOnlyKey {
        HKEY key = nullptr;
        void Set(const wchar_t* sddl)
        {
            PSECURITY_DESCRIPTOR sd = nullptr;
            ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &sd, nullptr);
            EXPECT_EQ(ERROR_SUCCESS, RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, sd)) << sddl;
            LocalFree(sd);
        }
        ~ReadOnlyKey()
        {
            Set(L"D:P(A;;KA;;;WD)");
            RegCloseKey(key);
        }
    } locked;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, kSheetsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                             &locked.key, nullptr));
    locked.Set(L"D:P(A;;KR;;;WD)");
    Start();
    ASSERT_NE(nullptr, Open(kPercent));
    Type(L"100");
    Sheet(kDown);
    EXPECT_EQ(L"Inputs not saved", State()[L"!"]);
    // The note is written in the skin's text colour (24,30,20), readable on the frame (not in the frame's fill).
    RECT band = {Px(30), Px(4), Px(150), Px(16)};
    MapWindowPoints(sheet_, nullptr, reinterpret_cast<POINT*>(&band), 2);
    int inked = 0;
    WaitUntil([&] {
        HDC screen = GetDC(nullptr);
        inked = 0;
        for (int y = band.top; y < band.bottom; ++y)
            for (int x = band.left; x < band.right; ++x) inked += GetPixel(screen, x, y) == RGB(24, 30, 20);
        ReleaseDC(nullptr, screen);
        return inked > 20;
    });
    EXPECT_GT(inked, 20) << "pixels of the note in the text colour";
    Shot(L"Worksheet-inputs-not-saved");
    Type(L"10");
    Sheet(kDown);
    EXPECT_EQ(L"", State()[L"!"]) << "noted once";
    Key(13, kClose);
    EXPECT_EQ(0, Exit());
}

// The help mark left of the rows is a "?" in colour 1 on the disc of the text colour its bullets make: light
// pixels inside the disc, dark ones on both sides of them on their row (a "?" in the text colour left a plain
// black blot, on every screen).
TEST_F(Worksheets, TheHelpMarkShowsItsQuestionMark)
{
    Start();
    ASSERT_NE(nullptr, Open(kTvm));
    RECT mark = {Px(3), Px(36), Px(17), Px(60)};  // left of the labels, which start at 18
    MapWindowPoints(sheet_, nullptr, reinterpret_cast<POINT*>(&mark), 2);
    auto light = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) > 450; };
    auto dark = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 200; };
    int enclosed = 0;
    WaitUntil([&] {
        HDC screen = GetDC(nullptr);
        enclosed = 0;
        for (int y = mark.top; y < mark.bottom; ++y) {
            std::vector<COLORREF> row;
            for (int x = mark.left; x < mark.right; ++x) row.push_back(GetPixel(screen, x, y));
            const auto firstDark = std::find_if(row.begin(), row.end(), dark);
            const auto lastDark = std::find_if(row.rbegin(), row.rend(), dark).base();
            if (firstDark < lastDark) enclosed += int(std::count_if(firstDark, lastDark, light));
        }
        ReleaseDC(nullptr, screen);
        return enclosed >= 4;
    });
    EXPECT_GE(enclosed, 4) << "light pixels of the question mark inside the disc";
    Shot(L"Worksheet-help-mark");
    Key(13, kClose);
    EXPECT_EQ(0, Exit());
}

// The device closes the program (WM_CLOSE to its main dialog) while a worksheet is open with a value typed and
// not left, or while a worksheet's results or graph view is open over it: the program ends cleanly and keeps
// the value, as the worksheet's Close does.
TEST_F(Worksheets, TheDeviceClosesTheProgramDuringAWorksheet)
{
    struct Case {
        const char* what;
        int sheet;
        int key;                 // the worksheet's key that opens a window over it; -1: none
        const wchar_t* caption;  // that window's caption
    };
    const Case cases[] = {{"a value typed in TVM", kTvm, -1, nullptr},
                          {"the results of Cash Flow", kCash, kCalc, L"Results"},
                          {"the graph view", kGraph, kPlot, L"Graph"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegDeleteTreeW(HKEY_CURRENT_USER, kSheetsKey);
        if (c.sheet == kGraph) {
            HKEY key;
            RegCreateKeyExW(HKEY_CURRENT_USER, kSheetsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
            RegSetValueExW(key, L"WSGraph_0", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"X"), 4);
            RegCloseKey(key);
        }
        Start();
        ASSERT_NE(nullptr, Open(c.sheet));
        if (c.sheet == kTvm) Enter(L"FVal", L"5000");
        if (c.key >= 0) {
            PostMessageW(sheet_, kKeypadKey, 12, c.key);
            EXPECT_TRUE(WaitUntil([&] {
                const HWND window = FindWindowW(L"#32770", c.caption);
                return window && IsWindowVisible(window);
            })) << "the window opens";
        }
        EXPECT_EQ(0, Exit()) << "the program ends cleanly";
        if (c.sheet == kTvm) {
            const auto future = ReadBinary(L"WSTVM_FVal");
            double fv = 0;
            if (future.size() == 8u) memcpy(&fv, future.data(), 8);
            EXPECT_EQ(5000.0, fv) << "the value typed is kept";
        }
    }
}
