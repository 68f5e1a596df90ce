// Evaluates a fixed mix of 100,000 expressions and prints how many the evaluator manages per second.
#include "ExpressionEngine.h"

#include <chrono>
#include <cstdio>

int main()
{
    static const wchar_t* const kMix[] = {
        L"2+3*4",          L"-2^2",           L"0.3-0.1",        L"sin(30)+cos(60)",
        L"sqrt(2)*pi",     L"(1+2)*(3+4)/5",  L"ln(e^(3))",      L"!(10)/!(8)",
        L"52C5",           L"3R4",            L"log(1000)-1",    L"1/3+2/3",
        L"12&10|1",        L"dms(12.5125)",   L"50+pct(10)",     L"atan(1)*4",
    };
    const int kCount = 100000;
    const int kKinds = int(sizeof kMix / sizeof kMix[0]);
    ExpressionEngine* engine = GetExpressionEngine();
    wchar_t result[ExpressionEngine::kResultSize];
    double checksum = 0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCount; ++i)
        checksum += engine->Evaluate(kMix[i % kKinds], result);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d expressions in %.3f s: %.0f expressions per second (checksum %.6g)\n", kCount, seconds,
                kCount / seconds, checksum);
    DestroyExpressionEngine();
    return 0;
}
