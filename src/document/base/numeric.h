#pragma once
// The program's one set of rounding and integer-arithmetic rules.
// Round means half to even everywhere; qRound/std::round round halves away
// from zero and must not be used for document arithmetic.
#include <QtGlobal>
#include <cmath>
#include <cstdint>

namespace num {

// Half to even under the default rounding mode.
inline qint64 Round(double x) { return static_cast<qint64>(std::nearbyint(x)); }
inline int RoundInt(double x) { return static_cast<int>(std::nearbyint(x)); }
inline qint64 Trunc(double x) { return static_cast<qint64>(std::trunc(x)); }
inline qint64 Floor(double x) { return static_cast<qint64>(std::floor(x)); }
inline qint64 Ceil(double x) { return static_cast<qint64>(std::ceil(x)); }

// a * b / c with a 64-bit intermediate, halves away from zero; c == 0 gives -1.
int MulDiv(int a, int b, int c);

// Rounds to `digits` places, halves away from zero on the binary value.
double RoundToDecimals(double value, int digits);

// Integer division truncating toward zero, never a shift.
constexpr int Div(int a, int b) { return a / b; }

}  // namespace num
