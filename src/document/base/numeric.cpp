#include "document/base/numeric.h"


namespace num {

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const qint64 p = static_cast<qint64>(a) * b;
    qint64 q = p / c;
    const qint64 r = p % c;
    // Away from zero when the remainder is at least half the divisor.
    if (r != 0 && 2 * (r < 0 ? -r : r) >= (c < 0 ? -static_cast<qint64>(c) : c))
        q += ((p < 0) != (c < 0)) ? -1 : 1;
    return static_cast<int>(q);
}

double RoundToDecimals(double value, int digits)
{
    // The scale is computed in single precision and cut to an integer; the
    // product is not corrected, so 1.005 to two digits gives 1.0.
    const double f = static_cast<double>(static_cast<qint64>(std::pow(10.0f, static_cast<float>(digits))));
    const double s = value >= 0 ? 1.0 : -1.0;
    return std::trunc(value * f + s * 0.5) / f;
}

}  // namespace num
