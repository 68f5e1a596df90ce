// Time value of money: PV + PMT k (1 - (1 + i)^-N) / i + FV (1 + i)^-N = 0, solved for one quantity.
#include "TvmModel.h"

#include "EngineMath.h"
#include "ExactDecimal.h"
#include "SolveResult.h"

#include <algorithm>
#include <cmath>

TvmModel::TvmModel() : begin(0), periodicRate_(0), timingFactor_(1), solving_(kTvmRate)
{
    Clear();
}

int TvmModel::Clear()
{
    periods_ = 1;
    paymentsPerYear_ = 12;
    compoundingsPerYear_ = 12;
    rate_ = presentValue_ = payment_ = futureValue_ = 0;
    return 1;
}

int TvmModel::SetPeriods(int n)
{
    if (n < 1 || n > 32767)
        return 0;
    periods_ = int16_t(n);
    return 1;
}

int TvmModel::SetRate(double x)
{
    rate_ = x;
    return 1;
}

int TvmModel::SetPresentValue(double x)
{
    presentValue_ = x;
    return 1;
}

int TvmModel::SetPayment(double x)
{
    payment_ = x;
    return 1;
}

int TvmModel::SetFutureValue(double x)
{
    futureValue_ = x;
    return 1;
}

int TvmModel::SetPaymentsPerYear(int n)
{
    if (n < 1 || n > 32767)
        return 0;
    paymentsPerYear_ = compoundingsPerYear_ = int16_t(n);
    return 1;
}

int TvmModel::SetCompoundingsPerYear(int n)
{
    if (n < 0 || n > 32767)
        return 0;
    compoundingsPerYear_ = int16_t(n);
    return 1;
}

namespace {

// expm1(x) - x and log1p(r) - r, by their series where the leading terms would cancel.
double Expm1Excess(double x)
{
    if (std::fabs(x) >= 0.5)
        return std::expm1(x) - x;
    double term = x * x / 2, sum = 0;
    for (int k = 3; k < 40 && std::fabs(term) > 1e-18 * std::fabs(sum); ++k) {
        sum += term;
        term *= x / k;
    }
    return sum;
}

double Log1pExcess(double r)
{
    if (std::fabs(r) >= 0.1)
        return std::log1p(r) - r;
    double power = r * r, sum = 0;
    for (int k = 2; k < 40 && std::fabs(power) > 1e-18 * std::fabs(sum); ++k) {
        sum += (k % 2 ? power : -power) / k;
        power *= r;
    }
    return sum;
}

}  // namespace

// With x = -N log1p(r), D = (1 + r)^-N = e^x and A = (1 - D) / r. Where N r is small, the equation is
// its value at zero plus what the rate adds: PMT k A - PMT N is PMT (A - N), plus PMT r A = -PMT expm1(x)
// for payments at the beginning, and FV D - FV is FV expm1(x), where
// A - N = (N (log1p(r) - r) - (expm1(x) - x)) / r; nothing large is subtracted from itself, so a tiny
// rate keeps every digit. At larger rates A itself keeps more digits than A - N.
double TvmModel::ValueAtRate(double r, double atZero) const
{
    return ValueOfAmounts(r, atZero, presentValue_, payment_, futureValue_);
}

double TvmModel::ValueOfAmounts(double r, double atZero, double presentValue, double payment,
                                double futureValue) const
{
    const double n = periods_;
    const double exponent = -n * std::log1p(r);
    const double discountLessOne = std::expm1(exponent);
    if (n * r >= 1) {
        const double k = begin ? 1 + r : 1;
        return presentValue + payment * k * -discountLessOne / r + futureValue * std::exp(exponent);
    }
    const double annuityExcess = (n * Log1pExcess(r) - Expm1Excess(exponent)) / r;
    return atZero + payment * (annuityExcess - (begin ? discountLessOne : 0)) + futureValue * discountLessOne;
}

// PV + N PMT + FV of the amounts' decimal digits, exact and rounded once: this small balance is what a
// tiny rate must make up, so it keeps its digits (N PMT as a double lost them).
double TvmModel::BalanceAtZero() const
{
    return Balance(presentValue_, payment_, futureValue_);
}

double TvmModel::Balance(double presentValue, double payment, double futureValue) const
{
    if (!std::isfinite(presentValue) || !std::isfinite(payment) || !std::isfinite(futureValue))
        return presentValue + payment * periods_ + futureValue;
    const ExactDecimal payments = ExactTimes(ExactFromDouble(payment), periods_);
    return ExactToDouble(ExactSum(ExactSum(ExactFromDouble(presentValue), payments), ExactFromDouble(futureValue)));
}

// The slope of ValueAtRate: with D = (1 + r)^-N and A = (1 - D) / r, D' = -N D / (1 + r) and
// A' = (N D / (1 + r) - A) / r.
double TvmModel::SlopeAtRate(double r) const
{
    const double n = periods_;
    const double exponent = -n * std::log1p(r);
    const double discount = std::exp(exponent);
    const double annuity = -std::expm1(exponent) / r;
    const double annuitySlope = (n * discount / (1 + r) - annuity) / r;
    const double k = begin ? 1 + r : 1;
    return payment_ * (k * annuitySlope + (begin ? annuity : 0)) - futureValue_ * n * discount / (1 + r);
}

namespace {

// Compares signs only: the product of two values below 1e-154 underflows to 0.
bool SameSign(double a, double b)
{
    return (a > 0 && b > 0) || (a < 0 && b < 0);
}

// The periodic rate at growth u = log1p(r); a growth below about 1e-16 is the rate itself.
double RateOfGrowth(double u)
{
    return std::expm1(u);
}

}  // namespace

// Where the equation has more than one rate (cash flows that change sign more than once), the one
// nearest zero is found: the rates are scanned outwards from zero on both sides, on growths
// u = log1p(r) spaced by a fixed ratio from kSmallestRate to the ends of the range, and the first
// change of sign on each side is bracketed; of the two, the rate nearer zero is kept. Within a bracket
// the ratio of its ends is halved while it is wide (geometric middle), then its width, to
// kRateTolerance of the rate or kMaxRateSteps steps, and one Newton step from the middle is kept when
// it stays inside. Two rates closer together than one step of the scan (a factor of kScanRatio) are
// missed, as is a rate where the value touches zero without changing sign.
double TvmModel::FindRate() const
{
    const double atZero = BalanceAtZero();
    if (atZero == 0)
        return 0;
    double best = std::nan("");
    for (const double side : {1.0, -1.0}) {
        const double farthest = side > 0 ? std::log1p(kMaxRate) : -std::log1p(kMinRate);
        double inner = kSmallestRate;
        double atInner = atZero;
        double outer = inner;
        bool found = false;
        while (!found && inner < farthest) {
            outer = std::min(inner * kScanRatio, farthest);
            const double atOuter = ValueAtRate(RateOfGrowth(side * outer), atZero);
            // Near -1 the discount factor overflows; inf - inf leaves no sign there.
            if (std::isnan(atOuter))
                break;
            found = atOuter == 0 || !SameSign(atOuter, atInner);
            if (!found) {
                inner = outer;
                atInner = atOuter;
            }
        }
        if (!found)
            continue;
        double low = RateOfGrowth(side * inner), high = RateOfGrowth(side * outer);
        if (ValueAtRate(high, atZero) == 0) {
            if (std::isnan(best) || std::fabs(high) < std::fabs(best))
                best = high;
            continue;
        }
        // low keeps the sign of the value at the scan's last step, high the other.
        const double atLow = ValueAtRate(low, atZero);
        for (int step = 0; step < kMaxRateSteps && std::fabs(high - low) > kRateTolerance * std::fabs(low); ++step) {
            const double mid = high / low > 4 ? std::copysign(std::sqrt(low * high), high) : (low + high) * 0.5;
            if (SameSign(ValueAtRate(mid, atZero), atLow))
                low = mid;
            else
                high = mid;
        }
        const double mid = (low + high) * 0.5;
        const double newton = mid - ValueAtRate(mid, atZero) / SlopeAtRate(mid);
        const double rate = newton >= std::min(low, high) && newton <= std::max(low, high) ? newton : mid;
        if (std::isnan(best) || std::fabs(rate) < std::fabs(best))
            best = rate;
    }
    return best;
}

void TvmModel::ComputePeriodicRate()
{
    if (solving_ == kTvmRate) {
        periodicRate_ = FindRate();
    } else {
        const double c = compoundingsPerYear_;
        periodicRate_ = std::expm1(std::log1p(rate_ * 0.01 / c) * c / paymentsPerYear_);
    }
    timingFactor_ = begin ? 1 + periodicRate_ : 1;
}

// The solves use (1 + i)^N - 1 and 1 - (1 + i)^-N through expm1 and log1p, in forms of the annuity
// equation that do not subtract the large annuity PMT / i from itself: at tiny rates the plain forms
// lost up to half of the digits. FV and PV are solved from the equation's value without them, which near
// zero is the exact balance of the other amounts plus what the rate adds.
int TvmModel::SolveFutureValue()
{
    solving_ = kTvmFutureValue;
    ComputePeriodicRate();
    const double i = periodicRate_;
    const double n = periods_;
    const double atZero = Balance(presentValue_, payment_, 0);
    if (i == 0)
        return StoreIfFinite(-atZero, &futureValue_);
    // The equation is the value without FV plus FV D, D = (1 + i)^-N.
    const double withoutFuture = ValueOfAmounts(i, atZero, presentValue_, payment_, 0);
    return StoreIfFinite(-withoutFuture / std::exp(-n * std::log1p(i)), &futureValue_);
}

int TvmModel::SolvePresentValue()
{
    solving_ = kTvmPresentValue;
    ComputePeriodicRate();
    const double i = periodicRate_;
    const double atZero = Balance(0, payment_, futureValue_);
    if (i == 0)
        return StoreIfFinite(-atZero, &presentValue_);
    // The equation is the value without PV plus PV.
    return StoreIfFinite(-ValueOfAmounts(i, atZero, 0, payment_, futureValue_), &presentValue_);
}

int TvmModel::SolvePayment()
{
    solving_ = kTvmPayment;
    ComputePeriodicRate();
    const double i = periodicRate_;
    const double n = periods_;
    if (i == 0)
        return StoreIfFinite(-Balance(presentValue_, 0, futureValue_) / n, &payment_);
    const double qMinusOne = std::expm1(n * std::log1p(i));
    return StoreIfFinite(-i / timingFactor_ * DecimalSum(presentValue_, Balance(presentValue_, 0, futureValue_) / qMinusOne),
                         &payment_);
}

int TvmModel::SolvePeriods()
{
    solving_ = kTvmPeriods;
    ComputePeriodicRate();
    const double i = periodicRate_;
    if (i == 0)
        return StoreCount(-DecimalSum(futureValue_, presentValue_) / payment_, &periods_);
    // (1 + i)^N = (k PMT - FV i) / (PV i + k PMT), whose excess over 1 is -(FV + PV) i / (PV i + k PMT).
    const double kPayment = timingFactor_ * payment_;
    const double denominator = presentValue_ * i + kPayment;
    const double ratio = (kPayment - futureValue_ * i) / denominator;
    const double change = -DecimalSum(futureValue_, presentValue_) * i / denominator;
    return StoreCount(LogOfRatio(ratio, change) / std::log1p(i), &periods_);
}

int TvmModel::SolveRate()
{
    solving_ = kTvmRate;
    ComputePeriodicRate();
    if (std::isnan(periodicRate_))
        return 0;
    const double c = compoundingsPerYear_;
    const double perYear = c * 100 * std::expm1(std::log1p(periodicRate_) * paymentsPerYear_ / c);
    return StoreIfFinite(perYear, &rate_);
}
