// Statistics of up to 100 x and y values and a least-squares fit of their transforms.
#include "RegressionModel.h"

#include "EngineMath.h"
#include "ExactDecimal.h"

#include <cmath>

namespace {

// The sum of the values' decimal digits (the shortest that read back as each), exact.
ExactDecimal ExactTotal(const double* values, int n)
{
    ExactDecimal sum;
    for (int j = 0; j < n; ++j)
        sum = ExactSum(sum, ExactFromDouble(values[j]));
    return sum;
}

// The sum of the products a[j] b[j] of the values' decimal digits, exact.
ExactDecimal ExactProducts(const double* a, const double* b, int n)
{
    ExactDecimal sum;
    for (int j = 0; j < n; ++j)
        sum = ExactSum(sum, ExactProduct(ExactFromDouble(a[j]), ExactFromDouble(b[j])));
    return sum;
}

// Each value's deviation from the exact mean sum / n, as (n v - sum) / n of exact decimals, so only the
// deviation itself is rounded, once: equal values deviate by exactly 0, and data far from zero keeps the
// digits in which its values differ.
void DeviationsFromMean(const double* values, int n, const ExactDecimal& sum, double* deviations)
{
    const ExactDecimal minusSum = ExactNegated(sum);
    const ExactDecimal count = ExactFromDouble(n);
    for (int j = 0; j < n; ++j)
        deviations[j] = ExactToDouble(ExactDivided(ExactSum(ExactTimes(ExactFromDouble(values[j]), n), minusSum), count, 40));
}

// The sum of products of the deviations from the means; about the means instead of as
// sum of squares - (sum)^2 / n, which cancels on data far from zero (100000.01, 100000.02, ...).
double CentredProducts(const double* a, const double* b, int n)
{
    double sum = 0;
    for (int j = 0; j < n; ++j)
        sum += a[j] * b[j];
    return sum;
}

void Deviations(double centredSquares, int n, double* population, double* sample)
{
    *population = std::pow(centredSquares / n, 0.5);
    *sample = n > 1 ? std::pow(centredSquares / (n - 1), 0.5) : 0;
}

// Sum, sum of squares, mean and deviations from it of n finite values.
void Summarise(const double* values, int n, double* sum, double* sumOfSquares, double* mean, double* deviations)
{
    const ExactDecimal total = ExactTotal(values, n);
    *sum = ExactToDouble(total);
    *sumOfSquares = ExactToDouble(ExactProducts(values, values, n));
    *mean = n > 0 ? ExactToDouble(ExactDivided(total, ExactFromDouble(n), 40)) : 0;
    DeviationsFromMean(values, n, total, deviations);
}

}  // namespace

RegressionModel::RegressionModel() : kind_(kRegressionLinear)
{
    Clear();
}

int RegressionModel::Clear()
{
    meanX_ = popDevX_ = sampleDevX_ = 0;
    meanY_ = popDevY_ = sampleDevY_ = 0;
    intercept_ = slope_ = correlation_ = 0;
    sumX_ = sumX2_ = sumY_ = sumY2_ = sumXY_ = 0;
    countX_ = countY_ = 0;
    for (int j = 0; j < kMaxValues; ++j)
        x_[j] = y_[j] = 0;
    xDefined_ = yDefined_ = fitDefined_ = correlationDefined_ = false;
    return 1;
}

int RegressionModel::SetKind(int kind)
{
    if (kind < kRegressionLinear || kind > kRegressionSingleVariable)
        return 0;
    kind_ = kind;
    return 1;
}

int RegressionModel::AppendX(double v)
{
    return SetX(v, countX_);
}

int RegressionModel::AppendY(double v)
{
    return SetY(v, countY_);
}

int RegressionModel::SetX(double v, int i)
{
    if (i < 0 || i > countX_ || i >= kMaxValues)
        return 0;
    x_[i] = v;
    if (i == countX_)
        ++countX_;
    return 1;
}

int RegressionModel::SetY(double v, int i)
{
    if (i < 0 || i > countY_ || i >= kMaxValues)
        return 0;
    y_[i] = v;
    if (i == countY_)
        ++countY_;
    return 1;
}

double RegressionModel::GetX(int i) const
{
    return i >= 0 && i < countX_ ? x_[i] : 0;
}

double RegressionModel::GetY(int i) const
{
    return i >= 0 && i < countY_ ? y_[i] : 0;
}

double RegressionModel::TransformX(double x) const
{
    switch (kind_) {
    case kRegressionNaturalLog:
    case kRegressionPower:
        return std::log(x);
    case kRegressionLog10:
        return std::log10(x);
    default:
        return x;
    }
}

double RegressionModel::TransformY(double y) const
{
    return kind_ == kRegressionExponential || kind_ == kRegressionPower ? std::log(y) : y;
}

int RegressionModel::Compute()
{
    const int nx = countX_;
    const int ny = countY_;
    double t[kMaxValues] = {}, u[kMaxValues] = {}, dt[kMaxValues] = {}, du[kMaxValues] = {};
    const double undefined = std::nan("");

    xDefined_ = true;
    for (int j = 0; j < nx; ++j) {
        t[j] = TransformX(x_[j]);
        xDefined_ = xDefined_ && std::isfinite(t[j]);
    }
    sumX_ = sumX2_ = meanX_ = popDevX_ = sampleDevX_ = xDefined_ ? 0 : undefined;
    double centredXX = 0;
    if (xDefined_) {
        Summarise(t, nx, &sumX_, &sumX2_, &meanX_, dt);
        centredXX = CentredProducts(dt, dt, nx);
        if (nx > 0)
            Deviations(centredXX, nx, &popDevX_, &sampleDevX_);
    }

    sumY_ = sumY2_ = sumXY_ = 0;
    meanY_ = popDevY_ = sampleDevY_ = 0;
    yDefined_ = true;
    if (UsesY()) {
        for (int j = 0; j < ny; ++j) {
            u[j] = TransformY(y_[j]);
            yDefined_ = yDefined_ && std::isfinite(u[j]);
        }
        if (yDefined_) {
            Summarise(u, ny, &sumY_, &sumY2_, &meanY_, du);
            if (ny > 0)
                Deviations(CentredProducts(du, du, ny), ny, &popDevY_, &sampleDevY_);
            if (nx == ny && xDefined_)
                sumXY_ = ExactToDouble(ExactProducts(t, u, nx));
        } else {
            sumY_ = sumY2_ = sumXY_ = meanY_ = popDevY_ = sampleDevY_ = undefined;
        }
    }

    intercept_ = slope_ = correlation_ = 0;
    fitDefined_ = correlationDefined_ = false;
    const bool ready = xDefined_ && (!UsesY() || (nx == ny && yDefined_));
    if (!ready || !UsesY() || nx < 2)
        return ready ? 1 : 0;

    // Equal x values (no spread) have no fit; a spread that overflows has none either.
    if (!(centredXX > 0 && std::isfinite(centredXX)))
        return 1;
    slope_ = CentredProducts(dt, du, nx) / centredXX;
    intercept_ = DecimalSum(meanY_, -slope_ * meanX_);
    fitDefined_ = true;
    if (sampleDevY_ > 0) {
        correlation_ = slope_ * sampleDevX_ / sampleDevY_;
        correlationDefined_ = true;
    }
    return 1;
}

int RegressionModel::ReportX(double value, int least, double* out)
{
    if (countX_ < least || !std::isfinite(value))
        return 0;
    *out = value;
    return 1;
}

int RegressionModel::ReportY(double value, int least, double* out)
{
    if (!UsesY() || countY_ < least || !std::isfinite(value))
        return 0;
    *out = value;
    return 1;
}

int RegressionModel::GetMeanX(double* out)
{
    Compute();
    return xDefined_ ? ReportX(meanX_, 1, out) : 0;
}

int RegressionModel::GetPopStdDevX(double* out)
{
    return Compute() ? ReportX(popDevX_, 1, out) : 0;
}

int RegressionModel::GetStdDevX(double* out)
{
    return Compute() ? ReportX(sampleDevX_, 2, out) : 0;
}

int RegressionModel::GetSumX(double* out)
{
    return Compute() ? ReportX(sumX_, 1, out) : 0;
}

int RegressionModel::GetSumX2(double* out)
{
    return Compute() ? ReportX(sumX2_, 1, out) : 0;
}

int RegressionModel::GetMeanY(double* out)
{
    return Compute() ? ReportY(meanY_, 1, out) : 0;
}

int RegressionModel::GetPopStdDevY(double* out)
{
    return Compute() ? ReportY(popDevY_, 1, out) : 0;
}

int RegressionModel::GetStdDevY(double* out)
{
    return Compute() ? ReportY(sampleDevY_, 2, out) : 0;
}

int RegressionModel::GetSumY(double* out)
{
    return Compute() ? ReportY(sumY_, 1, out) : 0;
}

int RegressionModel::GetSumY2(double* out)
{
    return Compute() ? ReportY(sumY2_, 1, out) : 0;
}

int RegressionModel::GetSumXY(double* out)
{
    return Compute() ? ReportY(sumXY_, 1, out) : 0;
}

int RegressionModel::GetIntercept(double* out)
{
    Compute();
    return fitDefined_ ? ReportY(intercept_, 2, out) : 0;
}

int RegressionModel::GetSlope(double* out)
{
    Compute();
    return fitDefined_ ? ReportY(slope_, 2, out) : 0;
}

int RegressionModel::GetCorrelation(double* out)
{
    Compute();
    return correlationDefined_ ? ReportY(correlation_, 2, out) : 0;
}
