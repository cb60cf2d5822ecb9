#pragma once
// Arithmetic on stored 32-bit integers (coins, counters, level numbers): a
// value read from the store may sit at either end of int's range, where
// int arithmetic would overflow (undefined behaviour; in practice a balance
// that wraps round to a large negative number). These work in 64 bits and
// stop at the ends of the range.
#include <climits>

namespace hv {

constexpr int saturated(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v); }

// a + b, held within int's range.
constexpr int addSaturated(int a, long long b) { return saturated(static_cast<long long>(a) + b); }

}  // namespace hv
