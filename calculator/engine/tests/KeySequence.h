// Test helper: presses a blank-separated key script on an entry mode and reports refusals.
#pragma once

#include "EntryMode.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

// Tokens: "0".."9", "A".."F", "." and "e" digits; "+", "-", "*", "/", "^", "EE", "&", "|", "%"
// operators; "=", "(", ")"; function names "cos", "sin", "tan", "log", "sqrt", "pm", "inv",
// "x2", "pct", "drg", "drg>", "!"; "pi" constant; "clr", "ce", "bs" edit keys.
inline int PressToken(EntryMode& mode, const std::string& key)
{
    static const std::map<std::string, int> kDigits = {
        {"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}, {"6", 6}, {"7", 7}, {"8", 8}, {"9", 9},
        {"A", 10}, {"B", 11}, {"C", 12}, {"D", 13}, {"E", 14}, {"F", 15}, {".", 16}, {"e", 17}};
    static const std::map<std::string, int> kOperators = {
        {"+", 0}, {"-", 1}, {"*", 2}, {"/", 3}, {"^", 4}, {"EE", 5}, {"&", 13}, {"|", 14}, {"%", 17}};
    static const std::map<std::string, int> kFunctions = {
        {"cos", 0}, {"sin", 1}, {"tan", 2}, {"drg>", 12}, {"drg", 13}, {"log", 14}, {"pm", 18},
        {"inv", 21}, {"x2", 22}, {"sqrt", 24}, {"!", 28}, {"pct", 30}};
    static const std::map<std::string, int> kEdits = {{"clr", 0}, {"ce", 2}, {"bs", 3}};
    if (kDigits.count(key))
        return mode.OnDigit(kDigits.at(key));
    if (kOperators.count(key))
        return mode.OnOperator(kOperators.at(key));
    if (kFunctions.count(key))
        return mode.OnFunction(kFunctions.at(key));
    if (kEdits.count(key))
        return mode.OnEdit(kEdits.at(key));
    if (key == "=")
        return mode.OnEquals(0);
    if (key == "(")
        return mode.OnParenthesis(0);
    if (key == ")")
        return mode.OnParenthesis(1);
    if (key == "pi")
        return mode.OnConstant(0);
    ADD_FAILURE() << "unknown key " << key;
    return 0;
}

// Presses every key of the script; returns the number of refused keys.
inline int Press(EntryMode& mode, const std::string& script)
{
    std::istringstream keys(script);
    std::string key;
    int refused = 0;
    while (keys >> key)
        refused += PressToken(mode, key) ? 0 : 1;
    return refused;
}
