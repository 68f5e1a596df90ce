// The currencies built into the calculator, with their default rates in US dollars per unit.
#pragma once

struct BuiltInCurrency {
    const wchar_t* code;
    const wchar_t* name;
    const wchar_t* symbol;
    double rate;
};

constexpr int kBuiltInCurrencyCount = 83;
extern const BuiltInCurrency kBuiltInCurrencies[kBuiltInCurrencyCount];
