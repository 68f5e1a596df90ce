// Time value of money: PV + PMT k (1 - (1 + i)^-N) / i + FV (1 + i)^-N = 0, solved for one quantity.
#pragma once

#include <cstdint>

enum TvmSolveTarget { kTvmRate = 0, kTvmPayment = 1, kTvmPeriods = 2, kTvmFutureValue = 3, kTvmPresentValue = 4 };

// i is the effective interest rate per payment period for the nominal annual rate I/Y compounded C/Y
// times a year; k is 1 + i for payments at the beginning of each period, else 1. Money received and
// money paid have opposite signs. Setters and solves return 1, or 0 when they refuse; a refused
// solve (a result that is not a finite number, a count of periods outside 1..32767, an equation that
// no periodic rate from -0.999999 to 1e6 meets) leaves its field unchanged.
class TvmModel {
public:
    TvmModel();
    virtual ~TvmModel() = default;

    int Clear();  // N 1, P/Y and C/Y 12, I/Y, PV, PMT, FV 0; the timing stays

    int SetPeriods(int n);               // 1..32767
    int SetRate(double x);               // I/Y, nominal annual percent
    int SetPresentValue(double x);
    int SetPayment(double x);
    int SetFutureValue(double x);
    int SetPaymentsPerYear(int n);       // 1..32767; sets C/Y to the same value
    int SetCompoundingsPerYear(int n);   // 0..32767

    int GetPeriods() const { return periods_; }
    double GetRate() const { return rate_; }
    double GetPresentValue() const { return presentValue_; }
    double GetPayment() const { return payment_; }
    double GetFutureValue() const { return futureValue_; }
    int GetPaymentsPerYear() const { return paymentsPerYear_; }
    int GetCompoundingsPerYear() const { return compoundingsPerYear_; }

    int SolvePeriods();  // whole periods: truncated after rounding noise is removed
    int SolveRate();     // searches periodic rates from -0.999999 to 1e6
    int SolvePresentValue();
    int SolvePayment();
    int SolveFutureValue();

    int begin;  // payments at the beginning of each period when nonzero

private:
    static constexpr int kMaxRateSteps = 200;  // bisection steps in a bracket; kRateTolerance needs about 60
    static constexpr double kRateTolerance = 1e-12;  // the bracket's width relative to the rate
    static constexpr double kScanRatio = 1.25;  // growth from one scanned rate to the next (about 3,200 a side)
    static constexpr double kMaxRate = 1e6;
    static constexpr double kMinRate = -0.999999;
    static constexpr double kSmallestRate = 1e-300;

    void ComputePeriodicRate();
    // The periodic rate nearest zero that makes ValueAtRate zero, by a scan, bisection and a Newton step;
    // 0 only when zero itself does (the exact balance PV + N PMT + FV is 0); NaN when no rate in range does.
    double FindRate() const;
    double ValueAtRate(double r, double atZero) const;  // atZero: PV + N PMT + FV
    // The equation's value at rate r for the amounts given, atZero being their Balance.
    double ValueOfAmounts(double r, double atZero, double presentValue, double payment, double futureValue) const;
    double SlopeAtRate(double r) const;
    double BalanceAtZero() const;
    // PV + N PMT + FV of the given amounts' decimal digits, exact and rounded once.
    double Balance(double presentValue, double payment, double futureValue) const;

    int16_t periods_;
    double rate_;
    double presentValue_;
    double payment_;
    double futureValue_;
    int16_t paymentsPerYear_;
    int16_t compoundingsPerYear_;
    double periodicRate_;  // i
    double timingFactor_;  // k
    int solving_;          // TvmSolveTarget
};
