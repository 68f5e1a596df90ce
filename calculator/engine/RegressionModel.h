// Statistics of up to 100 x and y values and a least-squares fit of their transforms.
#pragma once

#include <cstdint>

// The fit a + b t(x) of u(y): t is ln or log10 for the logarithmic kinds and the power, u is ln for
// the exponential and the power; the single-variable kind has statistics of x only.
enum RegressionKind {
    kRegressionLinear = 0, kRegressionNaturalLog = 1, kRegressionLog10 = 2, kRegressionExponential = 3,
    kRegressionPower = 4, kRegressionSingleVariable = 5
};

// Setters and getters return 1, or 0 when they refuse; a refused getter leaves its out value alone.
// Every getter recomputes from the stored values. Statistics that are not defined (no values, a
// sample deviation of one value, a fit through equal x values, a logarithm of a value that is not
// positive) are refused instead of giving infinities or NaN, and so is every statistic whose
// arithmetic overflows (sums of squares of values near 1e200).
class RegressionModel {
public:
    static constexpr int kMaxValues = 100;

    RegressionModel();
    virtual ~RegressionModel() = default;

    int Clear();  // counts, values, sums and statistics 0; the kind stays
    int SetKind(int kind);
    int GetKind() const { return kind_; }
    int GetCountX() const { return countX_; }
    int GetCountY() const { return countY_; }

    int AppendX(double v);
    int AppendY(double v);
    // Position i := v; i equal to the count appends.
    int SetX(double v, int i);
    int SetY(double v, int i);
    double GetX(int i) const;  // 0 for a position outside the held values
    double GetY(int i) const;

    // Sums, means, deviations and the fit. 1 when every transform is defined and the counts are
    // equal (the single-variable kind needs no y values).
    int Compute();

    int GetMeanX(double* out);  // needs x values only, whatever the y count
    int GetPopStdDevX(double* out);
    int GetStdDevX(double* out);
    int GetSumX(double* out);
    int GetSumX2(double* out);
    int GetMeanY(double* out);
    int GetPopStdDevY(double* out);
    int GetStdDevY(double* out);
    int GetSumY(double* out);
    int GetSumY2(double* out);
    int GetSumXY(double* out);
    int GetIntercept(double* out);
    int GetSlope(double* out);
    int GetCorrelation(double* out);

private:
    double TransformX(double x) const;
    double TransformY(double y) const;
    bool UsesY() const { return kind_ != kRegressionSingleVariable; }
    // Writes value and gives 1 when it is finite and at least `least` x values are held, else 0.
    int ReportX(double value, int least, double* out);
    // Writes value and gives 1 when it is finite, y values are used and at least `least` are held, else 0.
    int ReportY(double value, int least, double* out);

    int kind_;
    double meanX_, popDevX_, sampleDevX_;
    double meanY_, popDevY_, sampleDevY_;
    double intercept_, slope_, correlation_;
    double sumX_, sumX2_, sumY_, sumY2_, sumXY_;
    int16_t countX_, countY_;
    double x_[kMaxValues];
    double y_[kMaxValues];
    bool xDefined_;      // every t(x) is finite
    bool yDefined_;      // every u(y) is finite
    bool fitDefined_;    // at least two pairs and the x transforms not all equal
    bool correlationDefined_;  // a fit and the y transforms not all equal
};
