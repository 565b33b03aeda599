// The engine's numbers are kept to the last bit across refactors and speed
// work. tests/engine/data/calculatecase_digests.txt holds, for the example
// lines and for 20,000 random cases in blocks of 100, a digest of every bit
// the calculation returns (each result's double bits or its absence, the
// failed step, the map points and the pattern names). It was written by the
// engine as it was before any change it guards; a change that moves one bit
// of one result of one case fails here and names the block and the case's
// inputs.
//
// The digests are of the GCC build, the one the program ships; the test is
// skipped under other compilers (the sanitizer build is clang's).
//
// To write the file afresh (only for a change meant to move numbers):
//   CORVANE_WRITE_ENGINE_DIGESTS=$PWD/tests/engine/data/calculatecase_digests.txt
//   build/bin/engine_tests --gtest_filter='BitIdentity.*'
// (both on one line).

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/calculatecase.h"
#include "engine/casefields.h"
#include "tests/engine/randomlines.h"

namespace corvane::engine {
namespace {

// FNV-1a, 64 bits: enough to tell any change of a block apart.
class Digest {
public:
    void add(std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i) {
            m_h ^= (v >> (8 * i)) & 0xff;
            m_h *= 0x100000001b3ULL;
        }
    }
    void add(double v) { add(std::bit_cast<std::uint64_t>(v)); }
    void add(const std::string &s)
    {
        add(std::uint64_t{s.size()});
        for (const unsigned char c : s) {
            m_h ^= c;
            m_h *= 0x100000001b3ULL;
        }
    }
    std::uint64_t value() const { return m_h; }

private:
    std::uint64_t m_h = 0xcbf29ce484222325ULL;
};

// Absent values get a marker that no double bit pattern of a result takes
// together with the presence flag before it.
void AddResults(Digest &d, const CaseResults &r)
{
    for (int i = 0; i < kNumericResultCount; ++i) {
        const auto &v = numericResult(r, static_cast<ResultField>(i));
        d.add(std::uint64_t{v.has_value()});
        if (v)
            d.add(*v);
    }
    for (const ResultField f : kPatternResults) {
        const auto &p = patternResult(r, f);
        d.add(std::uint64_t{p.has_value()});
        if (p)
            d.add(*p);
    }
    d.add(std::uint64_t(r.failedStep.value_or(0)));
    for (const auto &point : {r.bakerPoint, r.govierPoint}) {
        d.add(std::uint64_t{point.has_value()});
        if (point) {
            d.add(point->x);
            d.add(point->y);
        }
    }
}

// The first lines of data/examples/lines.csv and air-water.json, then the
// random ones.
std::vector<CaseInputs> Cases()
{
    std::vector<CaseInputs> cases;
    const auto line = [](double w, double t, double pg, double rhoL, double muL, double sigma, double d,
                         double wall, double eps, double theta, double rhoG, double muG, double x) {
        return CaseInputs{w, t, pg, 101325, rhoL, muL, sigma, d, wall, eps, theta, rhoG, muG, x};
    };
    cases.push_back(
        line(2.0, 293.15, 500000, 998, 0.001, 0.072, 0.0779, 0.0055, 4.6e-5, 0, 7.0, 1.8e-5, 0.03));
    cases.push_back(
        line(20.0, 320, 3000000, 850, 0.005, 0.025, 0.1541, 0.0071, 4.6e-5, 0, 25.0, 1.2e-5, 0.2));
    cases.push_back(line(0.3, 450, 800000, 890, 0.00015, 0.045, 0.0266, 0.0029, 0, 0, 4.6, 1.5e-5, 0.5));
    cases.push_back(line(2.0, 293.15, 500000, 998, 0.001, 0.072, 0.0779, 0.0055, 4.6e-5, 0, 7.0, 1.8e-5, 0));
    cases.push_back(
        line(0.8, 293.15, 300000, 998, 0.001, 0.072, 0.0525, 0.0039, 4.6e-5, 10, 4.8, 1.8e-5, 0.05));
    Random rnd;
    while (cases.size() < 5 + 20000)
        cases.push_back(RandomLine(rnd));
    return cases;
}

constexpr std::size_t kBlock = 100;

std::vector<std::uint64_t> BlockDigests(const std::vector<CaseInputs> &cases)
{
    std::vector<std::uint64_t> digests;
    for (std::size_t begin = 0; begin < cases.size(); begin += kBlock) {
        Digest d;
        for (std::size_t i = begin; i < std::min(cases.size(), begin + kBlock); ++i)
            AddResults(d, CalculateCase(cases[i]));
        digests.push_back(d.value());
    }
    return digests;
}

std::string Hex(std::uint64_t v)
{
    std::ostringstream s;
    s << std::hex << v;
    return s.str();
}

TEST(BitIdentity, EveryResultOfTwentyThousandCasesKeepsItsBits)
{
    const std::vector<CaseInputs> cases = Cases();
    const std::vector<std::uint64_t> digests = BlockDigests(cases);

    if (const char *out = std::getenv("CORVANE_WRITE_ENGINE_DIGESTS")) {
        std::ofstream file(out);
        for (const std::uint64_t d : digests)
            file << Hex(d) << '\n';
        ASSERT_TRUE(file.good()) << out;
        GTEST_SKIP() << "wrote " << out;
    }

#if defined(__clang__) || !defined(__GNUC__)
    // The digests are the bits of the program's build, by GCC. Another
    // compiler may round a few operations otherwise: the sanitizer build, by
    // clang, gives other bits in a few blocks of the 200.
    GTEST_SKIP() << "the digests hold the bits of the GCC build";
#endif
    std::ifstream file(CORVANE_ENGINE_DIGESTS);
    ASSERT_TRUE(file) << CORVANE_ENGINE_DIGESTS;
    std::vector<std::string> expected;
    for (std::string line; std::getline(file, line);)
        expected.push_back(line);
    ASSERT_EQ(expected.size(), digests.size());

    // Most cases complete, and the others stop at several steps, so that
    // both the numbers and the failure rule are held to their bits.
    std::vector<int> failedAt(kStepCount + 1);
    for (std::size_t i = 0; i < 2000; ++i)
        ++failedAt[CalculateCase(cases[i]).failedStep.value_or(0)];
    EXPECT_GT(failedAt[0], 1200);
    EXPECT_GE(std::count_if(failedAt.begin() + 1, failedAt.end(), [](int n) { return n > 0; }), 4);

    for (std::size_t b = 0; b < digests.size(); ++b) {
        if (Hex(digests[b]) == expected[b])
            continue;
        ADD_FAILURE() << "block " << b << " (cases " << b * kBlock << " to " << (b + 1) * kBlock - 1
                      << ") gives other bits than before";
    }
}

}  // namespace
}  // namespace corvane::engine
