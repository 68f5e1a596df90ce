// The unit converter's tables: each unit's size in its category's SI unit.
#include "UnitTables.h"

namespace unit_tables {

const int kUnitCounts[12] = {9, 3, 9, 23, 10, 12, 8, 9, 11, 13, 8, 20};

const unsigned kCategoryNameIds[12] = {365, 366, 367, 368, 374, 369, 370, 371, 372, 373, 375, 376};

namespace {

// Every unit's size in its category's SI unit, from the unit's exact definition, so a value converted
// there and back comes out as it went in (16.09344 km is 10 miles).
constexpr double kUsGallon = 3.785411784;      // 231 cubic inches
constexpr double kUsDryGallon = 4.40488377086;  // 268.8025 cubic inches
constexpr double kImperialGallon = 4.54609;
constexpr double kPoundForce = 4.4482216152605;  // newtons
constexpr double kSquareFoot = 0.09290304;
constexpr double kSquareInch = 0.00064516;
constexpr double kBtu = 1055.05585262;           // joules (international table)
constexpr double kFootPound = 1.3558179483314004;
constexpr double kHorsepower = 745.69987158227022;  // watts: 550 foot-pounds per second

// Metres: mile, kilometre, foot, inch, nautical mile, yard, metre, centimetre, millimetre.
const double kDistance[9] = {1609.344, 1000, 0.3048, 0.0254, 1852, 0.9144, 1, 0.01, 0.001};
// Metres per second: mph, km/h, knot, ft/s, m/s, speed of light, Mach (340.29 m/s), ft/min, m/min.
const double kSpeed[9] = {0.44704, 1000 / 3600.0, 1852 / 3600.0, 0.3048, 1, 299792458, 340.29, 0.3048 / 60,
                          1 / 60.0};
// Litres: US, US dry and imperial gallon, quart and pint; US and metric cup; US and imperial gill;
// US and imperial fluid ounce; cubic foot, cubic inch; litre, centilitre, millilitre; cubic metre,
// centimetre and millimetre.
const double kVolume[23] = {kUsGallon, kUsDryGallon, kImperialGallon, kUsGallon / 4, kUsDryGallon / 4,
                            kImperialGallon / 4, kUsGallon / 8, kUsDryGallon / 8, kImperialGallon / 8,
                            kUsGallon / 16, 0.25, kUsGallon / 32, kImperialGallon / 32, kUsGallon / 128,
                            kImperialGallon / 160, 28.316846592, 0.016387064, 1, 0.01, 0.001, 1000, 0.001, 1e-6};
// Grams: gram, kilogram, ounce, pound, tonne, short ton, long ton, stone, short and long hundredweight.
const double kWeight[10] = {1, 1000, 28.349523125, 453.59237, 1e6, 907184.74, 1016046.9088, 6350.29318,
                            45359.237, 50802.34544};
// Litres: US and imperial gallon, quart and cup (US, metric), millilitre, US and imperial fluid ounce,
// tablespoon, teaspoon, litre.
const double kCooking[12] = {kUsGallon, kImperialGallon, kUsGallon / 4, kImperialGallon / 4, kUsGallon / 16, 0.25,
                             0.001, kUsGallon / 128, kImperialGallon / 160, kUsGallon / 256, kUsGallon / 768, 1};
// Bytes: bit, byte, kilobyte to exabyte (powers of 1024).
const double kComputers[8] = {0.125, 1, 1024.0, 1048576.0, 1073741824.0, 1099511627776.0, 1125899906842624.0,
                              1152921504606846976.0};
// Square metres: acre, square mile, square yard, square foot, square inch, hectare, square kilometre,
// square metre, square centimetre.
const double kArea[9] = {4046.8564224, 2589988.110336, 0.83612736, kSquareFoot, kSquareInch, 1e4, 1e6, 1, 1e-4};
// Joules: joule, calorie, kilocalorie (thermochemical), kilowatt-hour, watt-hour, joule, BTU, therm,
// foot-pound, horsepower-hour, kilogram-force metre.
const double kEnergy[11] = {1, 4.184, 4184, 3.6e6, 3600, 1, kBtu, kBtu * 1e5, kFootPound, kHorsepower * 3600,
                            9.80665};
// Watts: watt to gigawatt; calories (international table) per hour, minute and second; BTU per hour,
// minute and second; horsepower, metric horsepower, foot-pounds per minute.
const double kPower[13] = {1, 1e3, 1e6, 1e9, 4.1868 / 3600, 4.1868 / 60, 4.1868, kBtu / 3600, kBtu / 60, kBtu,
                           kHorsepower, 735.49875, kFootPound / 60};
// Newtons: newton, kilonewton, meganewton, pound-force, tonne-force, short and long ton-force,
// kilogram-force.
const double kForce[8] = {1, 1e3, 1e6, kPoundForce, 9806.65, 2000 * kPoundForce, 2240 * kPoundForce, 9.80665};
// Pascals: kilogram-force per square metre, centimetre and millimetre; short and long ton-force per
// square foot and inch; tonne-force per square metre and centimetre; pascal, newton per square
// centimetre, megapascal, bar, hectopascal, newton per square metre, atmosphere, millimetre of
// mercury, pound-force per square foot and inch, millibar.
const double kPressure[20] = {9.80665,
                              98066.5,
                              9806650,
                              2000 * kPoundForce / kSquareFoot,
                              2000 * kPoundForce / kSquareInch,
                              2240 * kPoundForce / kSquareFoot,
                              2240 * kPoundForce / kSquareInch,
                              9806.65,
                              98066500,
                              1,
                              1e4,
                              1e6,
                              1e5,
                              100,
                              1,
                              101325,
                              133.322387415,
                              kPoundForce / kSquareFoot,
                              kPoundForce / kSquareInch,
                              100};

// First name id per category; Distance has its own pairs.
const unsigned kFirstNameIds[12] = {0, 19, 25, 53, 205, 99, 123, 139, 157, 179, 225, 241};
const unsigned kDistanceNameIds[9] = {1, 11, 5, 7, 9, 3, 13, 15, 17};

}  // namespace

const double* const kSizes[12] = {kDistance, nullptr, kSpeed, kVolume, kWeight, kCooking,
                                  kComputers, kArea, kEnergy, kPower, kForce, kPressure};

unsigned FullNameId(int category, int unit)
{
    if (category == 0)
        return kDistanceNameIds[unit];
    return kFirstNameIds[category] + 2 * unsigned(unit);
}

unsigned ShortNameId(int category, int unit)
{
    if (category == 6 && unit < 2)
        return FullNameId(category, unit);
    return FullNameId(category, unit) + 1;
}

}  // namespace unit_tables
