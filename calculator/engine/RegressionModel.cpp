// Statistics of up to 100 x and y values and a least-squares fit of their transforms.
#include "RegressionModel.h"

#include <cmath>

namespace {

// An updating mean: values that are all equal give exactly that value, so their spread is exactly 0.
double Mean(const double* values, int n)
{
    double mean = 0;
    for (int j = 0; j < n; ++j)
        mean += (values[j] - mean) / (j + 1);
    return mean;
}

// The sum of products of the deviations from the means. Taken about the means instead of as
// sum of squares - (sum)^2 / n, which cancels on data far from zero (100000.01, 100000.02, ...).
double CentredProducts(const double* a, double meanA, const double* b, double meanB, int n)
{
    double sum = 0;
    for (int j = 0; j < n; ++j)
        sum += (a[j] - meanA) * (b[j] - meanB);
    return sum;
}

void Deviations(double centredSquares, int n, double* population, double* sample)
{
    *population = std::pow(centredSquares / n, 0.5);
    *sample = n > 1 ? std::pow(centredSquares / (n - 1), 0.5) : 0;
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
    double t[kMaxValues], u[kMaxValues];

    sumX_ = sumX2_ = 0;
    xDefined_ = true;
    for (int j = 0; j < nx; ++j) {
        t[j] = TransformX(x_[j]);
        xDefined_ = xDefined_ && std::isfinite(t[j]);
        sumX_ += t[j];
        sumX2_ += t[j] * t[j];
    }
    meanX_ = nx > 0 ? Mean(t, nx) : 0;
    const double centredXX = CentredProducts(t, meanX_, t, meanX_, nx);
    popDevX_ = sampleDevX_ = 0;
    if (nx > 0)
        Deviations(centredXX, nx, &popDevX_, &sampleDevX_);

    sumY_ = sumY2_ = sumXY_ = 0;
    meanY_ = popDevY_ = sampleDevY_ = 0;
    yDefined_ = true;
    if (UsesY()) {
        for (int j = 0; j < ny; ++j) {
            u[j] = TransformY(y_[j]);
            yDefined_ = yDefined_ && std::isfinite(u[j]);
            sumY_ += u[j];
            sumY2_ += u[j] * u[j];
        }
        if (ny > 0) {
            meanY_ = Mean(u, ny);
            Deviations(CentredProducts(u, meanY_, u, meanY_, ny), ny, &popDevY_, &sampleDevY_);
        }
        if (nx == ny)
            for (int j = 0; j < nx; ++j)
                sumXY_ += t[j] * u[j];
    }

    intercept_ = slope_ = correlation_ = 0;
    fitDefined_ = correlationDefined_ = false;
    const bool ready = xDefined_ && (!UsesY() || (nx == ny && yDefined_));
    if (!ready || !UsesY() || nx < 2)
        return ready ? 1 : 0;

    // Equal x values (no spread) have no fit; a spread that overflows has none either.
    if (!(centredXX > 0 && std::isfinite(centredXX)))
        return 1;
    slope_ = CentredProducts(t, meanX_, u, meanY_, nx) / centredXX;
    intercept_ = meanY_ - slope_ * meanX_;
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
