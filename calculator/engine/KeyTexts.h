// The texts that digit, operator, function and constant keys put into expressions.
#pragma once

// Each returns null for a code outside its table.
const wchar_t* DigitText(int code);     // 0..17: "0".."9", "A".."F", ".", "e"
const wchar_t* OperatorText(int code);  // 0..17: "+", "-", "×", "÷", "^", "E", "r", "C", "P", ...
const wchar_t* FunctionText(int code);  // 0..31: "cos(", "sin(", ...; null for DRG> and DRG
// 0..21: "(3.1415926535897932384626433832795)", ...; pi and e (codes kKeyPi, kKeyE) hold 32 significant
// digits, which every entry mode and the evaluator's names "pi" and "e" read.
const wchar_t* ConstantText(int code);

enum FunctionKey {
    kKeyDrgConvert = 12, kKeyDrg = 13, kKeySignChange = 18, kKeyInverse = 21, kKeySquare = 22,
    kKeyCube = 23, kKeyPercent = 30, kKeyLastFunction = 31
};
enum DigitKey { kKeyPoint = 16, kKeyExponent = 17 };
enum ConstantKey { kKeyPi = 0, kKeyE = 1 };
enum OperatorKey { kKeyAdd = 0, kKeySubtract = 1, kKeyMultiply = 2 };
