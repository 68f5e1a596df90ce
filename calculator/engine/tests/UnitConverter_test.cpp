// Tests of the unit converter against exact definitions of the units (not the model's own factors).
#include "UnitConverter.h"

#include "Language.h"
#include "StringUtil.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <string>

namespace {

// One unit against the category's reference unit: how many reference units make one unit, and the
// other way round, from the units' exact definitions (Python floats). Every result has the 12 digits
// of the converter's texts.
struct FactorCase {
    // Category and unit are the plain indexes that SelectCategory, SetFromUnit and SetToUnit take,
    // so a change in the order of the converter's tables has to be followed here.
    int category;
    int unit;
    // The reference is a unit index within the same category, and it differs between categories: 6
    // in category 0, 17 in category 3, 0 in category 8.
    int reference;
    double toReference;
    // Written out as a separate number, though it is the reciprocal of toReference, so that the
    // way back is checked on its own: 0.3048 one way, 3.280839895013123 the other.
    double fromReference;
};

// Category 1 has no row here. Temperatures, which need an offset as well as a factor, are covered
// by kTextCases instead. The reference unit has a row of its own, such as {0, 6, 6, 1.0, 1.0},
// which checks that converting a unit into itself changes nothing.
const FactorCase kFactorCases[] = {
        {0, 0, 6, 1609.344, 0.0006213711922373339},
        {0, 1, 6, 1000.0, 0.001},
        {0, 2, 6, 0.3048, 3.280839895013123},
        {0, 3, 6, 0.0254, 39.37007874015748},
        {0, 4, 6, 1852.0, 0.0005399568034557236},
        {0, 5, 6, 0.9144, 1.0936132983377078},
        {0, 6, 6, 1.0, 1.0},
        {0, 7, 6, 0.01, 100.0},
        {0, 8, 6, 0.001, 1000.0},
        {2, 0, 4, 0.44704, 2.2369362920544025},
        {2, 1, 4, 0.2777777777777778, 3.5999999999999996},
        {2, 2, 4, 0.5144444444444445, 1.9438444924406046},
        {2, 3, 4, 0.3048, 3.280839895013123},
        {2, 4, 4, 1.0, 1.0},
        {2, 5, 4, 299792458.0, 3.3356409519815204e-09},
        {2, 6, 4, 340.29, 0.0029386699579770194},
        {2, 7, 4, 0.00508, 196.85039370078738},
        {2, 8, 4, 0.016666666666666666, 60.0},
        {3, 0, 17, 3.785411784, 0.2641720523581484},
        {3, 1, 17, 4.40488377086, 0.22702074606721398},
        {3, 2, 17, 4.5460899999999995, 0.2199692482990878},
        {3, 3, 17, 0.946352946, 1.0566882094325936},
        {3, 4, 17, 1.101220942715, 0.9080829842688559},
        {3, 5, 17, 1.1365224999999999, 0.8798769931963512},
        {3, 6, 17, 0.473176473, 2.113376418865187},
        {3, 7, 17, 0.5506104713575, 1.8161659685377118},
        {3, 8, 17, 0.5682612499999999, 1.7597539863927023},
        {3, 9, 17, 0.2365882365, 4.226752837730374},
        {3, 10, 17, 0.25, 4.0},
        {3, 11, 17, 0.11829411825, 8.453505675460748},
        {3, 12, 17, 0.14206531249999999, 7.039015945570809},
        {3, 13, 17, 0.0295735295625, 33.814022701842994},
        {3, 14, 17, 0.028413062500000003, 35.19507972785404},
        {3, 15, 17, 28.316846592, 0.03531466672148859},
        {3, 16, 17, 0.016387064, 61.02374409473229},
        {3, 17, 17, 1.0, 1.0},
        {3, 18, 17, 0.01, 100.0},
        {3, 19, 17, 0.001, 1000.0000000000001},
        {3, 20, 17, 1000.0, 0.001},
        {3, 21, 17, 0.001, 1000.0000000000001},
        {3, 22, 17, 1e-06, 1000000.0},
        {4, 0, 1, 0.001, 1000.0},
        {4, 1, 1, 1.0, 1.0},
        {4, 2, 1, 0.028349523125, 35.27396194958041},
        {4, 3, 1, 0.45359237, 2.2046226218487757},
        {4, 4, 1, 1000.0, 0.001},
        {4, 5, 1, 907.18474, 0.001102311310924388},
        {4, 6, 1, 1016.0469088, 0.0009842065276110606},
        {4, 7, 1, 6.35029318, 0.1574730444177697},
        {4, 8, 1, 45.359237, 0.022046226218487758},
        {4, 9, 1, 50.80234544, 0.01968413055222121},
        {5, 0, 11, 3.785411784, 0.2641720523581484},
        {5, 1, 11, 4.5460899999999995, 0.2199692482990878},
        {5, 2, 11, 0.946352946, 1.0566882094325936},
        {5, 3, 11, 1.1365224999999999, 0.8798769931963512},
        {5, 4, 11, 0.2365882365, 4.226752837730374},
        {5, 5, 11, 0.25, 4.0},
        {5, 6, 11, 0.001, 1000.0000000000001},
        {5, 7, 11, 0.0295735295625, 33.814022701842994},
        {5, 8, 11, 0.028413062500000003, 35.19507972785404},
        {5, 9, 11, 0.01478676478125, 67.62804540368599},
        {5, 10, 11, 0.004928921593750001, 202.88413621105798},
        {5, 11, 11, 1.0, 1.0},
        {6, 0, 1, 0.125, 8.0},
        {6, 1, 1, 1.0, 1.0},
        {6, 2, 1, 1024.0, 0.0009765625},
        {6, 3, 1, 1048576.0, 9.5367431640625e-07},
        {6, 4, 1, 1073741824.0, 9.313225746154785e-10},
        {6, 5, 1, 1099511627776.0, 9.094947017729282e-13},
        {6, 6, 1, 1125899906842624.0, 8.881784197001252e-16},
        {6, 7, 1, 1.152921504606847e+18, 8.673617379884035e-19},
        {7, 0, 7, 4046.8564224, 0.0002471053814671653},
        {7, 1, 7, 2589988.110336, 3.861021585424458e-07},
        {7, 2, 7, 0.83612736, 1.1959900463010802},
        {7, 3, 7, 0.09290304, 10.763910416709722},
        {7, 4, 7, 0.00064516, 1550.0031000062002},
        {7, 5, 7, 10000.0, 0.0001},
        {7, 6, 7, 1000000.0, 1e-06},
        {7, 7, 7, 1.0, 1.0},
        {7, 8, 7, 0.0001, 10000.0},
        {8, 0, 0, 1.0, 1.0},
        {8, 1, 0, 4.184, 0.2390057361376673},
        {8, 2, 0, 4184.0, 0.0002390057361376673},
        {8, 3, 0, 3600000.0, 2.7777777777777776e-07},
        {8, 4, 0, 3600.0, 0.0002777777777777778},
        {8, 5, 0, 1.0, 1.0},
        {8, 6, 0, 1055.05585262, 0.0009478171203133172},
        {8, 7, 0, 105505585.262, 9.478171203133172e-09},
        {8, 8, 0, 1.3558179483314003, 0.7375621492772654},
        {8, 9, 0, 2684519.537696173, 3.7250613599861886e-07},
        {8, 10, 0, 9.80665, 0.10197162129779283},
        {9, 0, 0, 1.0, 1.0},
        {9, 1, 0, 1000.0, 0.001},
        {9, 2, 0, 1000000.0, 1e-06},
        {9, 3, 0, 1000000000.0, 1e-09},
        {9, 4, 0, 0.001163, 859.8452278589854},
        {9, 5, 0, 0.06978, 14.330753797649757},
        {9, 6, 0, 4.1868, 0.23884589662749595},
        {9, 7, 0, 0.2930710701722222, 3.4121416331279417},
        {9, 8, 0, 17.584264210333334, 0.05686902721879903},
        {9, 9, 0, 1055.05585262, 0.0009478171203133172},
        {9, 10, 0, 745.6998715822702, 0.0013410220895950279},
        {9, 11, 0, 735.49875, 0.0013596216173039043},
        {9, 12, 0, 0.02259696580552334, 44.253728956635925},
        {10, 0, 0, 1.0, 1.0},
        {10, 1, 0, 1000.0, 0.001},
        {10, 2, 0, 1000000.0, 1e-06},
        {10, 3, 0, 4.4482216152605, 0.2248089430997105},
        {10, 4, 0, 9806.65, 0.00010197162129779283},
        {10, 5, 0, 8896.443230521, 0.00011240447154985525},
        {10, 6, 0, 9964.01641818352, 0.00010036113531237075},
        {10, 7, 0, 9.80665, 0.10197162129779283},
        {11, 0, 9, 9.80665, 0.10197162129779283},
        {11, 1, 9, 98066.5, 1.0197162129779282e-05},
        {11, 2, 9, 9806650.0, 1.0197162129779283e-07},
        {11, 3, 9, 95760.51796067167, 1.0442717116575065e-05},
        {11, 4, 9, 13789514.586336723, 7.251886886510461e-08},
        {11, 5, 9, 107251.7801159523, 9.323854568370591e-06},
        {11, 6, 9, 15444256.336697131, 6.47489900581291e-08},
        {11, 7, 9, 9806.65, 0.00010197162129779283},
        {11, 8, 9, 98066500.0, 1.0197162129779282e-08},
        {11, 9, 9, 1.0, 1.0},
        {11, 10, 9, 10000.0, 0.0001},
        {11, 11, 9, 1000000.0, 1e-06},
        {11, 12, 9, 100000.0, 1e-05},
        {11, 13, 9, 100.0, 0.01},
        {11, 14, 9, 1.0, 1.0},
        {11, 15, 9, 101325.0, 9.869232667160129e-06},
        {11, 16, 9, 133.322387415, 0.007500615758456563},
        {11, 17, 9, 47.88025898033584, 0.02088543423315013},
        {11, 18, 9, 6894.757293168361, 0.00014503773773020924},
        {11, 19, 9, 100.0, 0.01},};

// A conversion whose result is compared as text, character by character, where FactorCase compares
// numbers within a tolerance.
struct TextCase {
    int category;
    int from;
    int to;
    const wchar_t* input;
    const wchar_t* result;
};

const TextCase kTextCases[] = {
        {kUnitDistance, 0, 1, L"10", L"16.09344"},          // 10 miles in kilometres
        {kUnitDistance, 0, 1, L"1", L"1.609344"},
        {kUnitDistance, 1, 2, L"1", L"3280.83989501"},
        {kUnitDistance, 1, 0, L"16.09344", L"10"},         // and back to exactly 10 miles
        {kUnitSpeed, 1, 0, L"160.9344", L"100"},
        {kUnitTemperature, 0, 1, L"100", L"212"},           // Celsius to Fahrenheit
        {kUnitTemperature, 0, 2, L"-300", L"0"},            // below absolute zero: clamped
        {kUnitTemperature, 0, 1, L"-300", L"-459.67"},
        {kUnitTemperature, 1, 0, L"-500", L"-273.15"},
        {kUnitTemperature, 1, 2, L"32", L"273.15"},
        {kUnitTemperature, 2, 0, L"-5", L"-273.15"},
        {kUnitTemperature, 2, 1, L"0", L"-459.67"},
        {kUnitTemperature, 0, 0, L"20", L"20"},
        {kUnitTemperature, 0, 0, L"-300", L"-300"},        // same unit: unclamped
        {kUnitComputers, 1, 0, L"1", L"8"},                 // byte to bit
        {kUnitComputers, 2, 1, L"2", L"2048"},
        {kUnitArea, 0, 3, L"1", L"43560"},
        {kUnitVolume, 0, 17, L"1", L"3.785411784"},
        {kUnitVolume, 17, 0, L"3.785411784", L"1"},
        {kUnitVolume, 1, 4, L"1", L"4"},
        {kUnitPressure, 15, 9, L"1", L"101325"},
        {kUnitPressure, 9, 15, L"101325", L"1"},
        {kUnitArea, 7, 3, L"0.09290304", L"1"},
        {kUnitWeight, 3, 0, L"1", L"453.59237"},            // the pound is 0.45359237 kg exactly
        {kUnitWeight, 3, 1, L"1", L"0.45359237"},
        {kUnitDistance, 0, 1, L"abc", L"0"},
        {kUnitDistance, 0, 1, L"1e300", L"1.609344e+300"},
};

// The folder of this test program, where the build puts "Vorsket.dll".
std::wstring ProgramFolder()
{
    // A null module handle asks for the path of the running program itself, not of a library.
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    // The + 1 keeps the trailing backslash, so "C:\t\a.exe" gives "C:\t\". Without any backslash,
    // npos + 1 wraps to 0 and the result is an empty string.
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

// The category goes first because unit indexes are held within the selected category. Setting unit
// 17 while a category of 9 units is still selected would not keep 17.
void Select(UnitConverter& model, int category, int from, int to)
{
    // EXPECT rather than ASSERT: a refused category is reported with its number and the caller's
    // loop goes on to its next row.
    EXPECT_EQ(model.SelectCategory(category), 1) << category;
    model.SetFromUnit(from);
    model.SetToUnit(to);
}

// Makes the whole selection anew on each call, so a row of a table does not depend on the row
// before it, and one model can serve all of them.
std::wstring Convert(UnitConverter& model, int category, int from, int to, const wchar_t* input)
{
    Select(model, category, from, to);
    // Zero-filled, so that a conversion that wrote nothing would return an empty text instead of
    // stray characters.
    wchar_t out[UnitConverter::kTextSize] = {};
    model.Convert(input, out);
    // The return type copies the local buffer into a string. It also makes EXPECT_EQ compare
    // contents, where two wchar_t pointers would be compared as addresses.
    return out;
}

// Reads a name of the category selected in the model at that moment, so callers select the
// category first if they need a certain one.
std::wstring UnitName(const UnitConverter& model, int unit, bool shortName)
{
    // The marker tells a getter that writes an empty name from one that leaves the buffer alone:
    // only the first can satisfy a test that expects L"".
    wchar_t out[UnitConverter::kTextSize] = L"<untouched>";
    if (shortName)
        model.GetUnitShortName(unit, out);
    else
        model.GetUnitName(unit, out);
    return out;
}

// The string and language objects are reached through global functions and outlive a single test,
// so SetUp puts them into a known state before each one.
class UnitConverterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetStringUtil()->SetInstance(GetModuleHandleW(nullptr));
        // 9 is English, the language in which the tests below expect names unless they choose
        // another.
        GetLanguage()->SetLanguage(9);
    }
};

// Sends "1" through the converter in both directions for each row and reads the resulting text
// back as a number.
TEST_F(UnitConverterTest, EveryUnitConvertsBothWaysAsItsDefinitionSays)
{
    // No library folder is given, as this test reads no unit names.
    UnitConverter model(nullptr);
    for (const FactorCase& c : kFactorCases) {
        // Names the row in a failure message, since the loop reports all rows from the same source
        // line.
        std::wstring what = L"category " + std::to_wstring(c.category) + L" unit " + std::to_wstring(c.unit);
        double there = std::wcstod(Convert(model, c.category, c.unit, c.reference, L"1").c_str(), nullptr);
        double back = std::wcstod(Convert(model, c.category, c.reference, c.unit, L"1").c_str(), nullptr);
        // The tolerance is relative. Rounding to 12 digits can shift a value by up to 5 parts in
        // 10^12, which 1e-11 leaves room for. A fixed 1e-11 would be useless for small factors:
        // 8.88e-16, a byte in the largest units but one, would pass even if the result were 0.
        EXPECT_NEAR(there, c.toReference, 1e-11 * c.toReference) << what;
        EXPECT_NEAR(back, c.fromReference, 1e-11 * c.fromReference) << what;
    }
}

TEST_F(UnitConverterTest, ConvertsTheWorkedExamplesToTheirTexts)
{
    UnitConverter model(nullptr);
    // Convert returns a std::wstring, so the comparison with the table's pointer is one of texts.
    for (const TextCase& c : kTextCases)
        EXPECT_EQ(Convert(model, c.category, c.from, c.to, c.input), c.result)
            << c.category << " " << c.from << " " << c.to << " " << c.input;
}

// Checks ConvertText, which delivers the same result as Convert in pieces. The mantissa is cut
// only when there is an exponent: 92233720368.5 has 13 characters and stays whole. It is cut, not
// rounded: 9.22337203685e+018 gives 9.223372036, where rounding would end in 7. The exponent part
// has three digits, loses a plus sign and keeps a minus, as in 018 and -007.
TEST_F(UnitConverterTest, SplitsResultsIntoMantissaAndExponent)
{
    // Part 0 is the whole text, 1 the mantissa cut to 11 characters, 2 the exponent.
    const struct {
        int category, from, to;
        const wchar_t* input;
        int part;
        const wchar_t* text;
        // A narrow string, used only in the failure messages.
        const char* what;
    } kParts[] = {
        {kUnitComputers, 7, 0, L"1", 1, L"9.223372036", "exabyte to bit: 9.22337203685e+018"},
        {kUnitComputers, 7, 0, L"0.00000001", 1, L"92233720368.5", "exabyte to bit, no exponent"},
        {kUnitComputers, 7, 0, L"1", 2, L"018", "exabyte to bit: the exponent"},
        {kUnitDistance, 8, 0, L"1", 0, L"6.21371192237e-007", "millimetre to mile: the whole text"},
        {kUnitDistance, 8, 0, L"1", 1, L"6.213711922", "millimetre to mile: cut to 11 characters"},
        {kUnitDistance, 8, 0, L"1", 2, L"-007", "millimetre to mile: the exponent"},
        {kUnitDistance, 1, 0, L"1e20", 1, L"6.213711922", "6.21371192237e+019: mantissa cut to 11"},
        {kUnitDistance, 1, 0, L"20", 2, L"", "12.4274238447: no exponent"},
        {kUnitDistance, 1, 0, L"20", 1, L"12.4274238447", "12.4274238447: the mantissa"},
    };
    UnitConverter model(nullptr);
    // One buffer serves all rows and is not cleared between them. The row without an exponent
    // therefore needs ConvertText to write an empty text, or the mantissa of the row before would
    // still be there.
    wchar_t out[UnitConverter::kTextSize];
    for (const auto& c : kParts) {
        Select(model, c.category, c.from, c.to);
        EXPECT_EQ(model.ConvertText(out, c.input, c.part), 1) << c.what;
        EXPECT_STREQ(out, c.text) << c.what;
    }
    // Without a buffer the call reports 0 and must not write.
    EXPECT_EQ(model.ConvertText(nullptr, L"20", 0), 0);
}

// Two ways of dealing with a bad index are fixed here: SelectCategory refuses it and keeps the old
// category, while the unit setters and RestoreSelection move it to a usable value.
TEST_F(UnitConverterTest, KeepsCategoryAndUnitsWithinTheTables)
{
    UnitConverter model(nullptr);
    EXPECT_EQ(model.SelectCategory(kUnitPressure), 1);
    EXPECT_EQ(model.GetUnitCount(), 20);
    // 12 is the first index past the last category, 11, and -1 the first one below the range.
    EXPECT_EQ(model.SelectCategory(12), 0);
    EXPECT_EQ(model.SelectCategory(-1), 0);
    // Both refusals must have left the earlier selection in place.
    EXPECT_EQ(model.GetCategory(), kUnitPressure);
    // Values read back from the registry: out-of-range ones are clamped, never used as indexes.
    struct Stored {
        // An unknown category, 40 or -2, falls back to kUnitDistance. Units then go to the nearer
        // end of the category that results: with distance, 100 becomes 8 and -1 becomes 0, while a
        // valid 5 stays.
        int category, from, to;
        int wantCategory, wantFrom, wantTo;
    };
    const Stored kStored[] = {
            {kUnitTemperature, 7, -3, kUnitTemperature, 2, 0},
            {40, 5, 100, kUnitDistance, 5, 8},
            {-2, -1, 1, kUnitDistance, 0, 1},
            {kUnitVolume, 22, 22, kUnitVolume, 22, 22},
    };
    // The same model takes all rows, so each restore starts from the selection left by the
    // previous one and has to replace it completely.
    for (const Stored& s : kStored) {
        model.RestoreSelection(s.category, s.from, s.to);
        EXPECT_EQ(model.GetCategory(), s.wantCategory) << s.category;
        EXPECT_EQ(model.GetFromUnit(), s.wantFrom) << s.category;
        EXPECT_EQ(model.GetToUnit(), s.wantTo) << s.category;
    }
    model.SelectCategory(kUnitTemperature);
    // The result is 1 although the category has no unit 9: a clamped unit counts as set. The
    // conversion below shows which unit it became.
    EXPECT_EQ(model.SetToUnit(9), 1);
    wchar_t out[UnitConverter::kTextSize];
    model.SetFromUnit(0);
    model.Convert(L"100", out);
    EXPECT_STREQ(out, L"373.15");  // to unit 9 became Kelvin, the last unit
}

// Names are loaded when a category is selected, so the test selects one again after changing the
// language. The buffer is reused on purpose: its old content shows whether a call wrote to it.
TEST_F(UnitConverterTest, CategoryNamesFollowTheLanguage)
{
    UnitConverter model(nullptr);
    wchar_t out[UnitConverter::kTextSize] = L"<untouched>";
    // Here an empty text has to replace the marker, whereas an unknown category further down
    // leaves the buffer as it was.
    model.GetCategoryName(0, out);
    EXPECT_STREQ(out, L"");  // not loaded before the first selection
    model.SelectCategory(kUnitDistance);
    model.GetCategoryName(kUnitWeight, out);
    EXPECT_STREQ(out, L"Weight");
    model.GetCategoryName(12, out);
    EXPECT_STREQ(out, L"Weight");  // unknown categories write nothing
    GetLanguage()->SetLanguage(7);
    model.SelectCategory(kUnitDistance);
    model.GetCategoryName(kUnitPressure, out);
    EXPECT_STREQ(out, L"Druck");
    // Failed EXPECT checks do not leave the function, so the shared language returns to English in
    // that case as well.
    GetLanguage()->SetLanguage(9);
}

TEST_F(UnitConverterTest, ReadsUnitNamesFromTheLibrary)
{
    // The temporary path exists only until the end of this statement, so the constructor has to
    // read or copy it.
    UnitConverter model(ProgramFolder().c_str());
    const struct {
        int category, unit;
        // Chooses between the two getters in UnitName: the symbol when true, the full name when
        // false.
        bool shortName;
        const wchar_t* name;
    } kNames[] = {
        {kUnitDistance, 0, false, L"Miles"},
        {kUnitDistance, 1, true, L"km"},
        {kUnitDistance, 5, false, L"Yards"},
        {kUnitComputers, 0, true, L"Bits"},  // units 0 and 1 use one text for both names
        {kUnitComputers, 1, false, L"Bytes"},
        {kUnitComputers, 2, true, L"KB"},
        {kUnitPressure, 19, true, L"mbar"},
        {kUnitPressure, 20, false, L""},  // beyond the category
    };
    for (const auto& c : kNames) {
        model.SelectCategory(c.category);
        // For unit 20 of the pressures the getter must write an empty text over UnitName's marker.
        // This differs from GetCategoryName, which writes nothing for an unknown category.
        EXPECT_EQ(UnitName(model, c.unit, c.shortName), c.name) << c.category << " " << c.unit << " " << c.shortName;
    }
    wchar_t out[UnitConverter::kTextSize];
    model.SelectCategory(kUnitPressure);
    // Goes through the selected from unit instead of an index given to the getter.
    model.SetFromUnit(15);
    model.GetFromUnitShortName(out);
    EXPECT_STREQ(out, L"atm");
    // Every unit of every category has both names.
    for (int c = 0; c < UnitConverter::kCategoryCount; ++c) {
        // Has to come before the inner loop, because both GetUnitCount and the names depend on the
        // selected category.
        model.SelectCategory(c);
        for (int u = 0; u < model.GetUnitCount(); ++u) {
            EXPECT_NE(UnitName(model, u, false), L"") << c << " " << u;
            EXPECT_NE(UnitName(model, u, true), L"") << c << " " << u;
        }
    }
}

// Uses a folder that exists but holds no library, so that loading fails there while the path
// itself is valid.
TEST_F(UnitConverterTest, WithoutTheLibraryNamesAreEmptyAndConversionsWork)
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    // GetTempPathW ends its path with a backslash, so the name can be appended directly.
    std::wstring empty = std::wstring(folder) + L"UnitConverterNoLibrary";
    // The result is not checked: a folder left by an interrupted run makes the call fail but
    // serves as well.
    CreateDirectoryW(empty.c_str(), nullptr);
    UnitConverter model(empty.c_str());
    EXPECT_EQ(UnitName(model, 0, false), L"");
    EXPECT_EQ(UnitName(model, 0, true), L"");
    // The factors do not come from the library, so the result is the same as with it.
    EXPECT_EQ(Convert(model, kUnitDistance, 0, 1, L"10"), L"16.09344");
    // RemoveDirectoryW deletes only an empty folder, which this one is as long as nothing was
    // written into it.
    RemoveDirectoryW(empty.c_str());
}

// Unit 3 of the weights is the pound. Its full name changes with the language, while its symbol
// stays lb in all four.
TEST_F(UnitConverterTest, UnitNamesFollowTheLanguageAndMissingTextsShowTheEnglishOnes)
{
    const struct {
        uint32_t language;
        // A \x escape takes in every hex digit that follows it, so text added after \x78c5 would
        // need a string literal of its own.
        const wchar_t* full;
        const wchar_t* shortName;
    } kCases[] = {
        {12, L"Livres", L"lb"},  // the library has French full names; its symbols are the English ones
        {7, L"Pfund", L"lb"},
        {4, L"\x78c5", L"lb"},
        {9, L"Pounds", L"lb"},
    };
    for (const auto& c : kCases) {
        // Set before the model is built and the category selected, so the names are loaded in this
        // language whichever of the two steps loads them. Each row gets a new model for the same
        // reason.
        GetLanguage()->SetLanguage(c.language);
        UnitConverter model(ProgramFolder().c_str());
        model.SelectCategory(kUnitWeight);
        EXPECT_EQ(UnitName(model, 3, false), c.full) << c.language;
        EXPECT_EQ(UnitName(model, 3, true), c.shortName) << c.language;
    }
    GetLanguage()->SetLanguage(9);
}

}  // namespace
