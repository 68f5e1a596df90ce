// Evaluates a fixed mix of 100,000 expressions and prints how many the evaluator manages per second, times
// the longest operands a key hands on (64 characters), then times TVM rate solves (the scan of both sides of zero and the bisection) of a few kinds of problem.
#include "ExpressionEngine.h"
#include "TvmModel.h"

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

    // The longest a key evaluates: two carried values of 64 characters multiplied, divided and added.
    static const wchar_t* const kCarried[] = {
        L"1234567890.123456789012345678901234567890123456789012345678901*9876543210.98765432109876543210987654321098765432109876543210987",
        L"1234567890.123456789012345678901234567890123456789012345678901/9876543210.98765432109876543210987654321098765432109876543210987",
        L"1234567890.123456789012345678901234567890123456789012345678901+9876543210.98765432109876543210987654321098765432109876543210987e-30",
    };
    for (const wchar_t* text : kCarried) {
        const int kTimes = 2000;
        auto began = std::chrono::steady_clock::now();
        for (int i = 0; i < kTimes; ++i)
            checksum += engine->Evaluate(text, result);
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        std::printf("64-character operands, %c: %.1f us an evaluation\n", char(text[62]), took / kTimes * 1e6);
    }
    DestroyExpressionEngine();

    const struct {
        const char* what;
        int periods;
        double presentValue, payment, futureValue;
    } kProblems[] = {
        {"12 % a year", 360, 100000, -1028.61260701, 0},
        {"two rates", 10, -1000, 300, -2100},
        {"a tiny rate", 12, 1200, -100.0000001, 0},
        {"no rate (both sides scanned)", 5, 1000, 0, 1000},
    };
    for (const auto& p : kProblems) {
        const int kSolves = 200;
        TvmModel model;
        model.SetPeriods(p.periods);
        model.SetPresentValue(p.presentValue);
        model.SetPayment(p.payment);
        model.SetFutureValue(p.futureValue);
        int solved = 0;
        auto began = std::chrono::steady_clock::now();
        for (int i = 0; i < kSolves; ++i)
            solved += model.SolveRate();
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        std::printf("TVM rate, %s: %.0f us a solve (%d of %d solved, I/Y %.12g)\n", p.what, took / kSolves * 1e6,
                    solved, kSolves, model.GetRate());
    }
    return 0;
}
