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

double TvmModel::ValueAtRate(double r) const
{
    const double k = begin ? 1 + r : 1;
    const double discount = std::pow(1 + r, -double(periods_));
    return presentValue_ + payment_ * k * (1 - discount) / r + futureValue_ * discount;
}

double TvmModel::FindRate() const
{
    double lo = 1e-10;
    double hi = 1e6;
    if (ValueAtRate(lo) * ValueAtRate(hi) > 0) {
        // No sign change among positive rates: zero is the answer only when it balances the equation.
        const double atZero = presentValue_ + payment_ * periods_ + futureValue_;
        const double scale = std::fabs(presentValue_) + std::fabs(payment_ * periods_) + std::fabs(futureValue_);
        return std::fabs(atZero) <= 1e-9 * scale ? 0 : -1;
    }
    while (hi - lo > 5e-11) {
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
        periodicRate_ = std::exp(std::log(rate_ * 0.01 / c + 1) * c / paymentsPerYear_) - 1;
    }
    timingFactor_ = begin ? 1 + periodicRate_ : 1;
}

int TvmModel::SolveFutureValue()
{
    solving_ = kTvmFutureValue;
    ComputePeriodicRate();
    const double i = periodicRate_;
    const double n = periods_;
    if (i == 0)
        return StoreIfFinite(-(n * payment_ + presentValue_), &futureValue_);
    const double annuity = timingFactor_ * payment_ / i;
    return StoreIfFinite(annuity - std::pow(1 + i, n) * (annuity + presentValue_), &futureValue_);
}

int TvmModel::SolvePresentValue()
{
    solving_ = kTvmPresentValue;
    ComputePeriodicRate();
    const double i = periodicRate_;
    const double n = periods_;
    if (i == 0)
        return StoreIfFinite(-(n * payment_ + futureValue_), &presentValue_);
    const double annuity = timingFactor_ * payment_ / i;
    return StoreIfFinite((annuity - futureValue_) / std::pow(1 + i, n) - annuity, &presentValue_);
}

int TvmModel::SolvePayment()
{
    solving_ = kTvmPayment;
    ComputePeriodicRate();
    const double i = periodicRate_;
    const double n = periods_;
    if (i == 0)
        return StoreIfFinite(-(futureValue_ + presentValue_) / n, &payment_);
    const double q = std::pow(1 + i, n);
    return StoreIfFinite(-i / timingFactor_ * (presentValue_ + (futureValue_ + presentValue_) / (q - 1)), &payment_);
}

int TvmModel::SolvePeriods()
{
    solving_ = kTvmPeriods;
    ComputePeriodicRate();
    const double i = periodicRate_;
    if (i == 0)
        return StoreCount(-(futureValue_ + presentValue_) / payment_, &periods_);
    const double kPayment = timingFactor_ * payment_;
    return StoreCount(std::log((kPayment - futureValue_ * i) / (presentValue_ * i + kPayment)) / std::log(1 + i),
                      &periods_);
}

int TvmModel::SolveRate()
{
    solving_ = kTvmRate;
    ComputePeriodicRate();
    if (periodicRate_ < 0)
        return 0;
    const double c = compoundingsPerYear_;
    const double perYear = c * 100 * (std::exp(std::log(1 + periodicRate_) * paymentsPerYear_ / c) - 1);
    return StoreIfFinite(perYear, &rate_);
}
