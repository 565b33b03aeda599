/*
 * Extracts the "Source" paragraphs of the methods guide by scanning its markdown line by line with
 * a small state machine. Anchor lines collect until the next heading claims them as that section's
 * names; a source paragraph opening under such a section is gathered until a blank line or the end
 * of the text, made plain and recorded once per anchor. A paragraph beginning "As " borrows an
 * earlier citation instead of its own. MethodSources parses the built-in resource once, on first
 * use, and keeps the list for the life of the program.
 */
#include "report/methodsources.h"

#include <QFile>
#include <QRegularExpression>

namespace corvane::report {

namespace {

// "[text](#target)" becomes "text"; bold and italic marks and line breaks go.
QString PlainText(QString text)
{
    static const QRegularExpression link(QStringLiteral(R"re(\[([^\]]*)\]\([^)]*\))re"));
    // Keeps the link text and drops its target: "[Beggs-Brill](#method-dpBeggsBrill)" becomes
    // "Beggs-Brill".
    text.replace(link, QStringLiteral("\\1"));
    text.remove(QStringLiteral("**"));
    // simplified() also folds the single spaces put in where lines of the paragraph were joined,
    // and any runs of spaces, into one.
    return text.simplified();
}

}  // namespace

std::vector<MethodSource> ParseMethodSources(const QString &markdown)
{
    static const QRegularExpression anchor(QStringLiteral(R"re(^<a id="method-([A-Za-z]+)"></a>\s*$)re"));
    static const QRegularExpression heading(QStringLiteral(R"re(^#+\s+(.*\S)\s*$)re"));
    static const QRegularExpression sourceStart(QStringLiteral(R"re(^\*\*Source[^*]*\.\*\*\s*(.*)$)re"));
    static const QRegularExpression reference(QStringLiteral(R"re(\(#method-([A-Za-z]+)\))re"));

    std::vector<MethodSource> sources;
    QStringList pendingAnchors;  // anchors waiting for their heading
    QStringList sectionAnchors;  // the anchors of the section being read
    QString sectionHeading;
    QString paragraph;  // the source paragraph being read, raw
    bool inSource = false;

    // The reference is looked for in the raw paragraph, where link targets are still there. With
    // "(#method-x)" the citation of the entry recorded for anchor x is taken, the last one if
    // several match; if none is recorded yet, the paragraph's own text stays. Without a reference
    // the previous entry's citation is taken. Clearing sectionAnchors afterwards means a second
    // source paragraph in the same section is never started.
    const auto finishSource = [&] {
        if (!inSource)
            return;
        inSource = false;
        QString citation = PlainText(paragraph);
        // A paragraph that points to another section cites that section.
        const QRegularExpressionMatch to = reference.match(paragraph);
        if (paragraph.startsWith(QLatin1String("As "))) {
            if (to.hasMatch()) {
                for (const MethodSource &earlier : sources)
                    if (earlier.anchor == to.captured(1))
                        citation = earlier.citation;
            } else if (!sources.empty()) {
                citation = sources.back().citation;
            }
        }
        for (const QString &name : sectionAnchors)
            sources.push_back({name, sectionHeading, citation});
        sectionAnchors.clear();
    };

    const QStringList lines = markdown.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        // Inside a paragraph every non-blank line is text, even one that looks like an anchor or a
        // heading; only a blank line ends it.
        if (inSource) {
            if (line.isEmpty())
                finishSource();
            else
                paragraph += QLatin1Char(' ') + line;
            continue;
        }
        // Several anchor lines before one heading give that section several names, and the section
        // is then recorded once per name with the same citation.
        if (const QRegularExpressionMatch m = anchor.match(line); m.hasMatch()) {
            pendingAnchors.append(m.captured(1));
        } else if (const QRegularExpressionMatch h = heading.match(line); h.hasMatch()) {
            // A heading with no anchors before it empties sectionAnchors, so a source paragraph
            // under it is skipped.
            sectionAnchors = pendingAnchors;
            pendingAnchors.clear();
            sectionHeading = h.captured(1);
        } else if (const QRegularExpressionMatch s = sourceStart.match(line);
                   s.hasMatch() && !sectionAnchors.isEmpty()) {
            inSource = true;
            paragraph = s.captured(1);
        }
    }
    // A paragraph that runs to the end of the text without a blank line after it is still
    // recorded.
    finishSource();
    return sources;
}

const std::vector<MethodSource> &MethodSources()
{
    // The static is built on the first call only, under the language's rule for local statics, and
    // every later call returns the same list.
    static const std::vector<MethodSource> sources = [] {
        QFile file(QStringLiteral(":/corvane/report/methods.md"));
        // When the resource cannot be opened the list is empty, and the report's sources page then
        // lists no method.
        if (!file.open(QIODevice::ReadOnly))
            return std::vector<MethodSource>{};
        return ParseMethodSources(QString::fromUtf8(file.readAll()));
    }();
    return sources;
}

}  // namespace corvane::report
