#pragma once
// Checked arithmetic for the calculation steps.
//
// A step fails at the first operation that has no finite real result:
// a division by zero (0/0 included), the logarithm of zero or of a negative
// number, a non-integer power of a negative number, zero to a negative power,
// or a result beyond the range of a double. Every one of those produces an
// infinity or a NaN in IEEE arithmetic, so one std::isfinite test on each
// operation's result is the whole rule. Integer powers of negative numbers
// (std::pow(-2.0, 3.0), std::pow(-2.0, -4.0)) are finite and therefore valid.
//
// A FiniteGuard belongs to one step and remembers whether any operation of
// that step has failed. A Checked is a double tied to its step's guard; the
// arithmetic operators and the functions below check every result against
// that guard. Once the guard has failed the step's outcome is decided, so the
// values computed afterwards are never used; loops test ok() so that they
// stop where the calculation would have stopped.

#include <cmath>
#include <limits>
#include <optional>

namespace corvane::engine {

class Checked;

class FiniteGuard {
public:
    bool ok() const { return m_ok; }
    void fail() { m_ok = false; }

    // The one finiteness test of the engine: records a failure and passes
    // the value on unchanged.
    double check(double v)
    {
        m_ok = m_ok & std::isfinite(v);
        return v;
    }

    // Brings a plain value (an input, an earlier result) into the step. An
    // input that is not finite fails the step where it is first used.
    inline Checked operator()(double v);

    // Takes the result of a checked sub-operation (the friction factor);
    // an empty result fails this step too. The value is NaN then, never used.
    inline Checked take(std::optional<double> r);

    // The step's result: the value when every operation succeeded.
    template <class T> std::optional<T> result(T v) const
    {
        if (m_ok)
            return v;
        return std::nullopt;
    }

private:
    bool m_ok = true;
};

class Checked {
public:
    Checked(double v, FiniteGuard &guard) : m_v(v), m_guard(&guard) {}

    double value() const { return m_v; }
    FiniteGuard &guard() const { return *m_guard; }

    friend Checked operator+(Checked a, Checked b) { return a.make(a.m_v + b.m_v); }
    friend Checked operator-(Checked a, Checked b) { return a.make(a.m_v - b.m_v); }
    friend Checked operator*(Checked a, Checked b) { return a.make(a.m_v * b.m_v); }
    friend Checked operator/(Checked a, Checked b) { return a.make(a.m_v / b.m_v); }
    friend Checked operator+(Checked a, double b) { return a.make(a.m_v + b); }
    friend Checked operator-(Checked a, double b) { return a.make(a.m_v - b); }
    friend Checked operator*(Checked a, double b) { return a.make(a.m_v * b); }
    friend Checked operator/(Checked a, double b) { return a.make(a.m_v / b); }
    friend Checked operator+(double a, Checked b) { return b.make(a + b.m_v); }
    friend Checked operator-(double a, Checked b) { return b.make(a - b.m_v); }
    friend Checked operator*(double a, Checked b) { return b.make(a * b.m_v); }
    friend Checked operator/(double a, Checked b) { return b.make(a / b.m_v); }
    friend Checked operator-(Checked a) { return a.make(-a.m_v); }

    friend bool operator<(Checked a, double b) { return a.m_v < b; }
    friend bool operator<=(Checked a, double b) { return a.m_v <= b; }
    friend bool operator>(Checked a, double b) { return a.m_v > b; }
    friend bool operator>=(Checked a, double b) { return a.m_v >= b; }
    friend bool operator<(Checked a, Checked b) { return a.m_v < b.m_v; }
    friend bool operator>(Checked a, Checked b) { return a.m_v > b.m_v; }

    friend Checked pow(Checked a, double e) { return a.make(std::pow(a.m_v, e)); }
    friend Checked pow(Checked a, Checked e) { return a.make(std::pow(a.m_v, e.m_v)); }
    friend Checked log(Checked a) { return a.make(std::log(a.m_v)); }
    friend Checked exp(Checked a) { return a.make(std::exp(a.m_v)); }
    friend Checked sqrt(Checked a) { return a.make(std::sqrt(a.m_v)); }
    friend Checked sin(Checked a) { return a.make(std::sin(a.m_v)); }
    friend Checked cos(Checked a) { return a.make(std::cos(a.m_v)); }
    friend Checked abs(Checked a) { return a.make(std::fabs(a.m_v)); }

private:
    Checked make(double r) const { return Checked(m_guard->check(r), *m_guard); }

    double m_v;
    FiniteGuard *m_guard;
};

inline Checked FiniteGuard::operator()(double v)
{
    return Checked(check(v), *this);
}

inline Checked FiniteGuard::take(std::optional<double> r)
{
    if (!r) {
        fail();
        return Checked(std::numeric_limits<double>::quiet_NaN(), *this);
    }
    return Checked(*r, *this);
}

}  // namespace corvane::engine
