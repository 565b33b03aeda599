// The Messages page of the user guide against the code: every message and
// reason the page quotes is still built by the program or corvane-calc,
// and every sentence the program and corvane-calc can show (their string
// literals that read as one) is quoted by the guide.
//
// Messages are composed where they are used: from literals with %1 ... %9
// or by concatenation. So a quoted line of the page is taken apart at its
// placeholders (<file>, <n>, ... and numbers, which the code often fills in
// from a constant), and each fixed part must be spelt by the code's literals
// in a row. In the other direction a literal is a sentence when it has three
// words or more and ends in "." or "?"; its parts between placeholders must
// appear, in order, in one line of the guide.

#include <functional>
#include <map>
#include <set>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The folders of the programs' own code: what a user can be shown.
const char *const kProgramFolders[] = {"app",    "ui",     "diameter", "charts",   "sizing",
                                       "export", "fields", "tools",    "project",  "refdata",
                                       "units",  "engine", "profile",  "matching", "report"};

// Sentences in the code that are not messages: the About window's texts,
// the field libraries' Spanish property descriptions.
const char *const kNotMessages[] = {
    "This program has been design to perform pressure drop calculation in pipes with two phase flow.",
    "Results are estimates from published correlations;",
    "Cantidad de decimales que apareceran en la magnitud.",
};

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The C++ text without comments, string and character literals kept.
QString withoutComments(const QString &code)
{
    QString out;
    out.reserve(code.size());
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // A raw string R"d( ... )d" is copied as it stands.
            const qsizetype start = i;
            for (++i; i < code.size() && code[i] != c; ++i)
                if (code[i] == QLatin1Char('\\'))
                    ++i;
            out += code.mid(start, i - start + 1);
        } else if (code.mid(i, 2) == QLatin1String("//")) {
            while (i < code.size() && code[i] != QLatin1Char('\n'))
                ++i;
            out += QLatin1Char('\n');
        } else if (code.mid(i, 2) == QLatin1String("/*")) {
            i = code.indexOf(QLatin1String("*/"), i + 2);
            if (i < 0)
                break;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QString unescaped(QString text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\') || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar next = text[++i];
        out += next == QLatin1Char('n')   ? QChar(QLatin1Char('\n'))
               : next == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
               : next == QLatin1Char('t') ? QChar(QLatin1Char('\t'))
                                          : next;
    }
    return out;
}

struct CodeTexts {
    std::vector<QString> literals;  // adjacent literals joined, unescaped
    std::set<QString> pieces;       // the literals cut at %N and line breaks, and the characters
};

CodeTexts readCode()
{
    static const QRegularExpression literalRun(QStringLiteral(R"re((?:"(?:[^"\\\n]|\\.)*"\s*)+)re"));
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    static const QRegularExpression character(QStringLiteral(R"re('((?:[^'\\\n]|\\.))')re"));
    static const QRegularExpression cut(QStringLiteral("%\\d|[\\r\\n\\t]"));
    CodeTexts texts;
    for (const char *folder : kProgramFolders) {
        QDirIterator files(QStringLiteral(CORVANE_SOURCE_DIR "/") + QLatin1String(folder),
                           {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString code = withoutComments(readText(files.next()));
            for (auto run = literalRun.globalMatch(code); run.hasNext();) {
                QString joined;
                for (auto part = literal.globalMatch(run.next().captured(0)); part.hasNext();)
                    joined += part.next().captured(1);
                const QString text = unescaped(joined);
                texts.literals.push_back(text);
                for (const QString &piece : text.split(cut, Qt::SkipEmptyParts))
                    texts.pieces.insert(piece);
            }
            for (auto c = character.globalMatch(code); c.hasNext();)
                texts.pieces.insert(unescaped(c.next().captured(1)));
        }
    }
    return texts;
}

// The lines of the blocks marked `message` or `reason` of the page.
QStringList quotedLines(const QString &page)
{
    static const QRegularExpression block(QStringLiteral("```(?:message|reason)\\n(.*?)```"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QStringList lines;
    for (auto m = block.globalMatch(page); m.hasNext();)
        for (const QString &line : m.next().captured(1).split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                lines << line;
    return lines;
}

// Whether `fixed` is spelt by code pieces in a row. A piece with letters
// or digits counts from two characters, so that words are not spelt letter
// by letter; punctuation and the last part count at any length.
bool spelt(const QString &fixed, const std::vector<QString> &pieces)
{
    static const QRegularExpression wordChar(QStringLiteral("\\w"));
    std::map<qsizetype, bool> memo;
    const std::function<bool(qsizetype)> from = [&](qsizetype i) {
        if (i == fixed.size())
            return true;
        // The part ends where the code put a value after the start of a
        // literal ("outside the columns A to " + the last column).
        if (fixed.size() - i >= 3 && std::ranges::any_of(pieces, [&](const QString &piece) {
                return piece.size() > fixed.size() - i && piece.startsWith(QStringView(fixed).mid(i));
            }))
            return true;
        if (const auto it = memo.find(i); it != memo.end())
            return it->second;
        bool ok = false;
        for (const QString &piece : pieces) {
            if (!QStringView(fixed).mid(i).startsWith(piece))
                continue;
            if (piece.size() < 2 && piece.contains(wordChar) && i + piece.size() != fixed.size())
                continue;
            if (from(i + piece.size())) {
                ok = true;
                break;
            }
        }
        return memo[i] = ok;
    };
    return from(0);
}

TEST(GuideMessagesTest, EveryQuotedMessageIsBuiltByTheCode)
{
    const CodeTexts code = readCode();
    ASSERT_GT(code.literals.size(), 500u);
    std::vector<QString> pieces(code.pieces.begin(), code.pieces.end());
    std::sort(pieces.begin(), pieces.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    // Placeholders ("<TAB>" is a tab the message shows as that text); and
    // when that is not enough, numbers too, which the code often writes
    // from a constant.
    static const QRegularExpression placeholder(QStringLiteral("<(?!TAB>)[^<>]+>"));
    static const QRegularExpression placeholderOrNumber(QStringLiteral("<(?!TAB>)[^<>]+>|\\d+"));
    // Last, any word with a digit and any single capital: cell and column
    // names the code computes ("A4:M2000").
    static const QRegularExpression computed(QStringLiteral("<(?!TAB>)[^<>]+>|\\S*\\d\\S*|\\b[A-Z]\\b"));
    const auto allSpelt = [&pieces](const QString &line, const QRegularExpression &cutAt) {
        const QStringList parts = line.split(cutAt, Qt::SkipEmptyParts);
        return std::ranges::all_of(parts, [&pieces](const QString &part) { return spelt(part, pieces); });
    };
    const QStringList lines = quotedLines(readText(QStringLiteral(CORVANE_GUIDE_DIR "/messages.md")));
    ASSERT_GT(lines.size(), 150);
    for (const QString &line : lines)
        EXPECT_TRUE(allSpelt(line, placeholder) || allSpelt(line, placeholderOrNumber) ||
                    allSpelt(line, computed))
            << "the guide quotes a message the code no longer builds:\n  " << line.toStdString();
}

TEST(GuideMessagesTest, EverySentenceTheProgramShowsIsInTheGuide)
{
    const CodeTexts code = readCode();
    // The guide's lines, each quoted placeholder able to stand for any text.
    // The guide's paragraphs, each wrapped line joined to the next, a run of
    // spaces read as one: a help text quoted by the guide wraps an option's
    // description in its column.
    QStringList guide;
    for (const QString &page : QDir(QStringLiteral(CORVANE_GUIDE_DIR)).entryList({QStringLiteral("*.md")}))
        for (const QString &paragraph :
             readText(QStringLiteral(CORVANE_GUIDE_DIR "/") + page).split(QStringLiteral("\n\n")))
            guide << paragraph.simplified();
    static const QRegularExpression sentence(QStringLiteral(R"(^\S+\s+\S+\s+\S.*[.?]$)"));
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    int sentences = 0;
    for (const QString &literal : code.literals) {
        for (const QString &raw : literal.split(QRegularExpression(QStringLiteral("[\\r\\n]")))) {
            const QString text = raw.trimmed();
            if (!sentence.match(text).hasMatch())
                continue;
            if (std::ranges::any_of(
                    kNotMessages, [&](const char *not_) { return text.startsWith(QString::fromUtf8(not_)); }))
                continue;
            ++sentences;
            // The parts between placeholders, in order, in one paragraph.
            const QStringList parts = text.split(placeholder, Qt::SkipEmptyParts);
            const auto holds = [&parts](const QString &where) {
                qsizetype at = 0;
                for (const QString &part : parts) {
                    const QString words = part.simplified();
                    at = where.indexOf(words, at);
                    if (at < 0)
                        return false;
                    at += words.size();
                }
                return true;
            };
            EXPECT_TRUE(std::ranges::any_of(guide, holds))
                << "the program can show a sentence the guide does not quote:\n  " << text.toStdString();
        }
    }
    EXPECT_GT(sentences, 40);
}

}  // namespace
