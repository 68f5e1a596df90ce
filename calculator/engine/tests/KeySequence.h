// Test helper: presses a blank-separated key script on an entry mode or on the core and reports refusals.
#pragma once

#include "CalculatorCore.h"
#include "EntryMode.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

// Tokens: "0".."9", "A".."F", "." and "e" digits; "+", "-", "*", "/", "^", "EE", "&", "|", "%"
// (remainder) operators; "=", "(", ")"; function names "cos", "sin", "tan", "asin", "log", "ln", "sqrt",
// "pm", "dc", "dms", "inv", "x2", "x3", "e^x", "10^x", "pct", "drg", "drg>", "!"; "pi" and "euler"
// constants; "clr", "ce", "bs" edit keys; "MS", "MR", "M+", "M-", "MC" memory keys, "ans" and "lastx" (core only).
struct ScriptKey {
    int group;
    int code;
};

inline bool FindScriptKey(const std::string& token, ScriptKey* key)
{
    static const std::map<std::string, ScriptKey> kKeys = {
        {"0", {kGroupDigit, 0}}, {"1", {kGroupDigit, 1}}, {"2", {kGroupDigit, 2}}, {"3", {kGroupDigit, 3}},
        {"4", {kGroupDigit, 4}}, {"5", {kGroupDigit, 5}}, {"6", {kGroupDigit, 6}}, {"7", {kGroupDigit, 7}},
        {"8", {kGroupDigit, 8}}, {"9", {kGroupDigit, 9}}, {"A", {kGroupDigit, 10}}, {"B", {kGroupDigit, 11}},
        {"C", {kGroupDigit, 12}}, {"D", {kGroupDigit, 13}}, {"E", {kGroupDigit, 14}}, {"F", {kGroupDigit, 15}},
        {".", {kGroupDigit, 16}}, {"e", {kGroupDigit, 17}},
        {"+", {kGroupOperator, 0}}, {"-", {kGroupOperator, 1}}, {"*", {kGroupOperator, 2}},
        {"/", {kGroupOperator, 3}}, {"^", {kGroupOperator, 4}}, {"EE", {kGroupOperator, 5}},
        {"&", {kGroupOperator, 13}}, {"|", {kGroupOperator, 14}}, {"%", {kGroupOperator, 17}},
        {"cos", {kGroupFunction, 0}}, {"sin", {kGroupFunction, 1}}, {"tan", {kGroupFunction, 2}},
        {"asin", {kGroupFunction, 4}},
        {"drg>", {kGroupFunction, 12}}, {"drg", {kGroupFunction, 13}}, {"log", {kGroupFunction, 14}},
        {"ln", {kGroupFunction, 15}}, {"pm", {kGroupFunction, 18}}, {"dc", {kGroupFunction, 19}},
        {"dms", {kGroupFunction, 20}}, {"inv", {kGroupFunction, 21}}, {"x2", {kGroupFunction, 22}},
        {"x3", {kGroupFunction, 23}}, {"sqrt", {kGroupFunction, 24}}, {"e^x", {kGroupFunction, 26}},
        {"10^x", {kGroupFunction, 27}}, {"!", {kGroupFunction, 28}}, {"pct", {kGroupFunction, 30}},
        {"(", {kGroupParenthesis, 0}}, {")", {kGroupParenthesis, 1}},
        {"MS", {kGroupMemory, 0}}, {"MR", {kGroupMemory, 8}}, {"M+", {kGroupMemory, 33}},
        {"M-", {kGroupMemory, 34}}, {"MC", {kGroupMemory, 16}},
        {"=", {kGroupEquals, 0}}, {"pi", {kGroupConstant, 0}}, {"euler", {kGroupConstant, 1}},
        {"ans", {kGroupConstant, 99}}, {"lastx", {kGroupConstant, 98}},
        {"clr", {kGroupEdit, 0}}, {"ce", {kGroupEdit, 2}}, {"bs", {kGroupEdit, 3}}};
    auto found = kKeys.find(token);
    if (found == kKeys.end())
        return false;
    *key = found->second;
    return true;
}

inline int PressToken(EntryMode& mode, const std::string& token)
{
    ScriptKey key{};
    if (!FindScriptKey(token, &key)) {
        ADD_FAILURE() << "unknown key " << token;
        return 0;
    }
    switch (key.group) {
    case kGroupDigit: return mode.OnDigit(key.code);
    case kGroupOperator: return mode.OnOperator(key.code);
    case kGroupFunction: return mode.OnFunction(key.code);
    case kGroupParenthesis: return mode.OnParenthesis(key.code);
    case kGroupEquals: return mode.OnEquals(key.code);
    case kGroupConstant: return mode.OnConstant(key.code);
    case kGroupEdit: return mode.OnEdit(key.code);
    default:
        ADD_FAILURE() << "key " << token << " needs the core";
        return 0;
    }
}

// Presses every key of the script; returns the number of refused keys.
inline int Press(EntryMode& mode, const std::string& script)
{
    std::istringstream keys(script);
    std::string token;
    int refused = 0;
    while (keys >> token)
        refused += PressToken(mode, token) ? 0 : 1;
    return refused;
}

// The same through the core's single key entry point, as the keypad sends the keys.
inline int Press(CalculatorCore& core, const std::string& script)
{
    std::istringstream keys(script);
    std::string token;
    int refused = 0;
    while (keys >> token) {
        ScriptKey key{};
        if (!FindScriptKey(token, &key)) {
            ADD_FAILURE() << "unknown key " << token;
            continue;
        }
        refused += core.PressKey(key.group, key.code) ? 0 : 1;
    }
    return refused;
}
