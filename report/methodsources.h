#pragma once
// The sources of the calculation methods as the user guide cites them: the
// "**Source.**" paragraph of each method's section of docs/guide/methods.md,
// read from the copy built into the report's resources, so that the report
// and the guide never cite a method differently.

#include <vector>

#include <QString>

namespace corvane::report {

struct MethodSource {
    QString anchor;    // the guide's anchor without "method-": "dpBeggsBrill"
    QString method;    // the section's heading: "Beggs-Brill gradient (step 9)"
    QString citation;  // the paragraph as plain text, markup taken out
};

// The sources in the order of the guide's sections. A paragraph that refers
// to another section ("As the [X](#method-y).") cites that section's source;
// "As case I above." cites the section before. Sections without a source
// paragraph are left out.
std::vector<MethodSource> ParseMethodSources(const QString &markdown);

// The sources of the guide built into the program: the friction factor, the
// six gradients, the four holdups and the three maps, in the guide's order.
const std::vector<MethodSource> &MethodSources();

}  // namespace corvane::report
