// Sine, cosine and tangent with an exact reduction of the argument by pi/2.
#include "RadianTrig.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// The fraction of 2/pi, 32 bits a word, most significant first (1,280 bits).
const uint32_t kTwoOverPi[] = {
    0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561,
    0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C, 0xFE1DEB1C, 0xB129A73E, 0xE88235F5, 0x2EBB4484,
    0xE99C7026, 0xB45F7E41, 0x3991D639, 0x835339F4, 0x9C845F8B, 0xBDF9283B, 0x1FF897FF, 0xDE05980F,
    0xEF2F118B, 0x5A0A6D1F, 0x6D367ECF, 0x27CB09B7, 0x4F463F66, 0x9E5FEA2D, 0x7527BAC7, 0xEBE5F17B,
    0x3D0739F7, 0x8A5292EA, 0x6BFB5FB1, 0x1F8D5D08, 0x56033046, 0xFC7B6BAB, 0xF0CFBC20, 0x9AF4361D,
};

// Words of 2/pi used per reduction: 256 bits beyond the ones that only add whole turns, enough for
// the closest a double comes to a multiple of pi/2 (about 2^-62) to keep more than 100 bits.
constexpr int kWindow = 8;
constexpr int kLimbs = kWindow + 2;

const double kHalfPiHi = 1.5707963267948966;
const double kHalfPiLo = 6.123233995736766e-17;

// A reduced argument: r = hi + lo with |r| <= pi/4, and the quarter turns taken off modulo 4.
struct Reduced {
    double hi;
    double lo;
    int quadrant;
};

// Little-endian 32-bit limbs of an unsigned integer.
struct BigNumber {
    uint32_t limb[kLimbs] = {};

    bool Bit(int i) const
    {
        if (i < 0 || i >= 32 * kLimbs)
            return false;
        return (limb[i / 32] >> (i % 32)) & 1;
    }

    void ClearFrom(int i)
    {
        for (int b = i; b < 32 * kLimbs; ++b)
            limb[b / 32] &= ~(uint32_t(1) << (b % 32));
    }

    // 2^bits - this, within the low bits.
    void NegateLow(int bits)
    {
        uint64_t borrow = 0;
        for (uint32_t& l : limb) {
            uint64_t d = uint64_t(0) - l - borrow;
            borrow = (l != 0 || borrow) ? 1 : 0;
            l = uint32_t(d);
        }
        ClearFrom(bits);
    }

    int HighestBit(int below) const
    {
        for (int i = below - 1; i >= 0; --i)
            if (Bit(i))
                return i;
        return -1;
    }
};

// |x| * 2/pi modulo 4, for finite |x| >= pi/4.
Reduced Reduce(double x)
{
    int exponent = 0;
    double mantissa = std::frexp(x, &exponent);
    uint64_t m = uint64_t(std::ldexp(mantissa, 53));
    int e = exponent - 53;  // x = m * 2^e
    // Words before `first` contribute multiples of 4 only.
    int first = e - 2 < 0 ? 0 : (e - 2) / 32;
    BigNumber product;
    unsigned __int128 carry = 0;
    for (int i = 0; i < kLimbs; ++i) {
        int word = first + kWindow - 1 - i;
        if (i < kWindow)
            carry += (unsigned __int128)m * kTwoOverPi[word];
        product.limb[i] = uint32_t(carry);
        carry >>= 32;
    }
    // product * 2^-fractionBits is the reduced value.
    int fractionBits = 32 * (first + kWindow) - e;
    Reduced r{};
    r.quadrant = (product.Bit(fractionBits) ? 1 : 0) + (product.Bit(fractionBits + 1) ? 2 : 0);
    product.ClearFrom(fractionBits);
    bool negative = product.Bit(fractionBits - 1);
    if (negative) {
        product.NegateLow(fractionBits);
        r.quadrant = (r.quadrant + 1) & 3;
    }
    int top = product.HighestBit(fractionBits);
    if (top < 0)
        return r;
    // 106 bits from the highest one as two doubles that do not overlap.
    uint64_t high = 0, low = 0;
    for (int i = 0; i < 53; ++i) {
        high = high << 1 | (product.Bit(top - i) ? 1 : 0);
        low = low << 1 | (product.Bit(top - 53 - i) ? 1 : 0);
    }
    int scale = top - 52 - fractionBits;
    double fHi = std::ldexp(double(high), scale);
    double fLo = std::ldexp(double(low), scale - 53);
    // Quarter turns to radians in double-double arithmetic.
    double p = fHi * kHalfPiHi;
    double error = std::fma(fHi, kHalfPiHi, -p);
    double tail = error + fHi * kHalfPiLo + fLo * kHalfPiHi;
    r.hi = p + tail;
    r.lo = tail - (r.hi - p);
    if (negative) {
        r.hi = -r.hi;
        r.lo = -r.lo;
    }
    return r;
}

Reduced ReduceAbs(double x)
{
    double a = std::fabs(x);
    if (a <= 0.7853981633974483)
        return Reduced{a, 0, 0};
    return Reduce(a);
}

// sin and cos of hi + lo, with lo below an ulp of hi.
double SinOf(const Reduced& r) { return std::sin(r.hi) + std::cos(r.hi) * r.lo; }
double CosOf(const Reduced& r) { return std::cos(r.hi) - std::sin(r.hi) * r.lo; }

}  // namespace

double RadianSin(double x)
{
    if (!std::isfinite(x))
        return std::sin(x);
    Reduced r = ReduceAbs(x);
    double s = (r.quadrant & 1) ? CosOf(r) : SinOf(r);
    if (r.quadrant & 2)
        s = -s;
    return x < 0 ? -s : s;
}

double RadianCos(double x)
{
    if (!std::isfinite(x))
        return std::cos(x);
    Reduced r = ReduceAbs(x);
    double c = (r.quadrant & 1) ? -SinOf(r) : CosOf(r);
    return (r.quadrant & 2) ? -c : c;
}

double RadianTan(double x)
{
    if (!std::isfinite(x))
        return std::tan(x);
    Reduced r = ReduceAbs(x);
    double t = std::tan(r.hi);
    double tLo = (1 + t * t) * r.lo;
    if (r.quadrant & 1) {
        double q = 1 / t;
        double e = std::fma(-q, t, 1) - q * tLo;
        t = -(q + q * e);
    } else {
        t += tLo;
    }
    return x < 0 ? -t : t;
}
