// Time value of money: PV + PMT k (1 - (1 + i)^-N) / i + FV (1 + i)^-N = 0, solved for one quantity.
#include "TvmModel.h"

#include "SolveResult.h"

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

// (1 + r)^-N and 1 - (1 + r)^-N through log1p and expm1, so tiny rates keep their digits: with
// pow, 1 - (1 + 1e-10)^-12 lost half of them and a zero-rate problem seemed to change sign.
double TvmModel::ValueAtRate(double r) const
{
    const double k = begin ? 1 + r : 1;
    const double exponent = -double(periods_) * std::log1p(r);
    const double discount = std::exp(exponent);
    return presentValue_ + payment_ * k * -std::expm1(exponent) / r + futureValue_ * discount;
}

double TvmModel::FindRate() const
{
    // Zero balances the equation: that is the rate, whatever rounding does just above it.
    const double atZero = presentValue_ + payment_ * periods_ + futureValue_;
    const double scale = std::fabs(presentValue_) + std::fabs(payment_ * periods_) + std::fabs(futureValue_);
    if (std::fabs(atZero) <= 1e-9 * scale)
        return 0;
    double lo = 1e-10;
    double hi = 1e6;
    if (ValueAtRate(lo) * ValueAtRate(hi) > 0)
        return -1;
    // The absolute tolerance is finer than the spacing of doubles above 2^18; the relative one and
    // the step cap end the search there.
    for (int step = 0; step < kMaxRateSteps && hi - lo > 5e-11 && hi - lo > 1e-15 * hi; ++step) {
        const double mid = (hi + lo) * 0.5;
        if (ValueAtRate(mid) * ValueAtRate(hi) > 0)
            hi = mid;
        else
            lo = mid;
    }
    return (hi + lo) * 0.5;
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
// lost up to half of the digits.
int TvmModel::SolveFutureValue()
{
    solving_ = kTvmFutureValue;
    ComputePeriodicRate();
    const double i = periodicRate_;
    const double n = periods_;
    if (i == 0)
        return StoreIfFinite(-(n * payment_ + presentValue_), &futureValue_);
    const double growth = n * std::log1p(i);
    const double annuity = timingFactor_ * payment_ * std::expm1(growth) / i;
    return StoreIfFinite(-(std::exp(growth) * presentValue_ + annuity), &futureValue_);
}

int TvmModel::SolvePresentValue()
{
    solving_ = kTvmPresentValue;
    ComputePeriodicRate();
    const double i = periodicRate_;
    const double n = periods_;
    if (i == 0)
        return StoreIfFinite(-(n * payment_ + futureValue_), &presentValue_);
    const double discount = -n * std::log1p(i);
    const double annuity = timingFactor_ * payment_ * -std::expm1(discount) / i;
    return StoreIfFinite(-(futureValue_ * std::exp(discount) + annuity), &presentValue_);
}

int TvmModel::SolvePayment()
{
    solving_ = kTvmPayment;
    ComputePeriodicRate();
    const double i = periodicRate_;
    const double n = periods_;
    if (i == 0)
        return StoreIfFinite(-(futureValue_ + presentValue_) / n, &payment_);
    const double qMinusOne = std::expm1(n * std::log1p(i));
    return StoreIfFinite(-i / timingFactor_ * (presentValue_ + (futureValue_ + presentValue_) / qMinusOne), &payment_);
}

int TvmModel::SolvePeriods()
{
    solving_ = kTvmPeriods;
    ComputePeriodicRate();
    const double i = periodicRate_;
    if (i == 0)
        return StoreCount(-(futureValue_ + presentValue_) / payment_, &periods_);
    const double kPayment = timingFactor_ * payment_;
    return StoreCount(std::log((kPayment - futureValue_ * i) / (presentValue_ * i + kPayment)) / std::log1p(i),
                      &periods_);
}

int TvmModel::SolveRate()
{
    solving_ = kTvmRate;
    ComputePeriodicRate();
    if (periodicRate_ < 0)
        return 0;
    const double c = compoundingsPerYear_;
    const double perYear = c * 100 * std::expm1(std::log1p(periodicRate_) * paymentsPerYear_ / c);
    return StoreIfFinite(perYear, &rate_);
}
