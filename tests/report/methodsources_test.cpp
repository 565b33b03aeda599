// The methods' sources the report cites come from the user guide's page on
// the methods: one for each method of the calculation, with the markup of
// the page taken out and the cross-references followed.

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include "engine/casefields.h"
#include "report/methodsources.h"

namespace corvane::report {
namespace {

// Linear search by anchor that returns a pointer into the vector passed in, so the pointer is
// valid only while that vector lives unchanged. It gives nullptr when no source has the anchor,
// and the first match wins if an anchor repeats.
const MethodSource *sourceOf(const std::vector<MethodSource> &sources, const QString &anchor)
{
    for (const MethodSource &source : sources)
        if (source.anchor == anchor)
            return &source;
    return nullptr;
}

TEST(MethodSources, EveryMethodOfTheCalculationHasItsCitation)
{
    const std::vector<MethodSource> &sources = MethodSources();
    // The friction factor is seeded by hand because the loop below adds only the names of results
    // whose kind is gradient, holdup or pattern.
    QStringList anchors{QStringLiteral("frictionFactor")};
    for (const engine::ResultInfo &info : engine::kResults)
        // The no-slip fraction and the densities are definitions, not methods.
        if (info.kind == engine::ResultKind::gradient || info.kind == engine::ResultKind::holdup ||
            info.kind == engine::ResultKind::pattern)
            anchors << QString::fromLatin1(info.name.data(), qsizetype(info.name.size()));
    for (const QString &anchor : anchors) {
        const MethodSource *source = sourceOf(sources, anchor);
        // ASSERT ends the test at the first missing anchor, since the checks after it dereference
        // source.
        ASSERT_NE(source, nullptr) << anchor.toStdString();
        EXPECT_FALSE(source->citation.isEmpty()) << anchor.toStdString();
        // Together these three checks show that the page markup was stripped and cross-references
        // followed: a leftover "**" bold marker, a "](#" link to another section, or a citation
        // still opening with "As " would fail.
        EXPECT_FALSE(source->citation.contains(QStringLiteral("**"))) << anchor.toStdString();
        EXPECT_FALSE(source->citation.contains(QStringLiteral("](#"))) << anchor.toStdString();
        EXPECT_FALSE(source->citation.startsWith(QStringLiteral("As "))) << anchor.toStdString();
    }
    // clang-format off
    const std::vector<std::pair<const char *, const char *>> cited = {
        {"frictionFactor",       "C. F. Colebrook"},
        {"dpBeggsBrill",         "H. D. Beggs, J. P. Brill"},
        {"dpLockhartMartinelli", "R. W. Lockhart, R. C. Martinelli"},
        {"holdupEaton",          "B. A. Eaton"},
        {"patternBaker",         "O. Baker"},
        {"patternGovier",        "G. W. Govier"},
    };
    // clang-format on
    for (const auto &[anchor, author] : cited)
        EXPECT_TRUE(sourceOf(sources, QLatin1String(anchor))->citation.contains(QLatin1String(author)))
            << anchor;
}

TEST(MethodSources, ACrossReferenceCitesTheSectionItNames)
{
    // Five anchors stand over four headings, and the "Fourth" section has an "Other" paragraph but
    // no "Source" paragraph, so "fourth" yields no entry and four sources are expected.
    const QString page = QStringLiteral(
        "<a id=\"method-first\"></a>\n## First (step 1)\n\n**Source.** A. Author, \"A [title](https://x)\",\n"
        "Journal 1 (1950).\n\n"
        "<a id=\"method-second\"></a>\n<a id=\"method-third\"></a>\n### Second and third\n\n"
        "**Source.** As case I above.\n\n"
        "<a id=\"method-fourth\"></a>\n### Fourth\n\n**Other.** Text.\n\n"
        "<a id=\"method-fifth\"></a>\n### Fifth\n\n**Source and data.** As the [first](#method-first).\n");
    const std::vector<MethodSource> sources = ParseMethodSources(page);
    ASSERT_EQ(sources.size(), 4u);
    // The Markdown link keeps only its text, the line break inside the paragraph becomes a space,
    // and the "**Source.**" label is dropped.
    EXPECT_EQ(sources[0].citation, QStringLiteral("A. Author, \"A title\", Journal 1 (1950)."));
    EXPECT_EQ(sources[0].method, QStringLiteral("First (step 1)"));
    // Two anchors stacked over one heading make two entries, in anchor order, each sharing that
    // heading as its method, with the "method-" prefix removed.
    EXPECT_EQ(sources[1].anchor, QStringLiteral("second"));
    EXPECT_EQ(sources[2].anchor, QStringLiteral("third"));
    EXPECT_EQ(sources[1].citation, sources[0].citation);
    EXPECT_EQ(sources[2].method, QStringLiteral("Second and third"));
    // The "**Source and data.**" label is read like "**Source.**", and its link to "#method-first"
    // is followed to that section's citation.
    EXPECT_EQ(sources[3].anchor, QStringLiteral("fifth"));
    EXPECT_EQ(sources[3].citation, sources[0].citation);
}

}  // namespace
}  // namespace corvane::report
