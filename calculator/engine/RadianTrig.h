// Sine, cosine and tangent of radian arguments of any size: the argument is reduced by pi/2
// exactly (with the bits of 2/pi the largest double needs), so the result is as good as the
// run-time's functions near zero.
#pragma once

double RadianSin(double x);
double RadianCos(double x);
double RadianTan(double x);
