/*
 * Builds the command-line parser that every corvane-calc command uses, and writes its help and
 * usage messages. A CommandParser owns a CLI::App. A command registers its flags, options and
 * positional arguments, whose callbacks write into the command's own variables. parse then turns
 * each CLI11 failure, and the first leftover argument, into one "prefix message; try --help" line
 * with status 2. The help does not use CLI11's layout: the constructor installs HelpText, which
 * builds each section with Wrapped and AppendEntry.
 */
#include "tools/arguments.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <utility>

#include <CLI/CLI.hpp>

#include "units/excerpt.h"
#include "units/numbertext.h"

namespace corvane::tools {

namespace {

constexpr std::size_t kHelpWidth = 79;
// Where the description of an argument or option starts.
constexpr std::size_t kDescriptionColumn = 28;

// A value an option's reader refused: the whole sentence after the prefix.
class BadValueError : public CLI::ParseError {
public:
    // Built with the ValidationError exit code and thrown from an option's callback while CLI11
    // parses. parse catches it by this type, ahead of the general ParseError handler, to answer
    // --help first.
    explicit BadValueError(std::string message)
        : CLI::ParseError(std::move(message), CLI::ExitCodes::ValidationError)
    {}
};

// `text` wrapped within kHelpWidth columns, every line starting with
// `indent` spaces but the first, which starts at column `first` (the
// caller has written that much of it). A line break in `text` is kept.
std::string Wrapped(std::string_view text, std::size_t indent, std::size_t first)
{
    std::string out;
    std::size_t column = first;
    bool lineStart = true;
    std::size_t at = 0;
    // end is clamped to text.size(), so the pass that reaches the end sets at to size()+1 and
    // stops the loop; empty text gives an empty string.
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find_first_of(" \n", at), text.size());
        const std::string_view word = text.substr(at, end - at);
        // Runs of spaces give empty words, which are skipped, so several spaces collapse to one.
        if (!word.empty()) {
            // Only a word that follows another on the same line moves down; a line's first word
            // stays even when too long. Example: at column 75 a 4-letter word needs 75+1+4 = 80 >
            // 79, so it starts a new line at indent.
            if (!lineStart && column + 1 + word.size() > kHelpWidth) {
                out += '\n';
                out.append(indent, ' ');
                column = indent;
                lineStart = true;
            }
            if (!lineStart) {
                out += ' ';
                ++column;
            }
            out += word;
            column += word.size();
            lineStart = false;
        }
        // Two line breaks in a row leave a line that holds only the indent spaces.
        if (end < text.size() && text[end] == '\n') {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
            lineStart = true;
        }
        at = end + 1;
    }
    return out;
}

// "  NAME" padded to the description column, then the description.
void AppendEntry(std::string &out, const std::string &name, const std::string &description)
{
    std::string line = "  " + name;
    // A name longer than 24 characters would leave fewer than two spaces before column 28, so it
    // gets a line of its own. Its description then starts the next line at column 28. "  --output
    // OUT.xlsx" is 19 long; 19+2 = 21 ≤ 28, so it shares its line.
    if (line.size() + 2 > kDescriptionColumn) {
        out += line + '\n';
        line.clear();
    }
    line.resize(kDescriptionColumn, ' ');
    out += line + Wrapped(description, kDescriptionColumn, kDescriptionColumn) + '\n';
}

// "-o, --output OUT.xlsx"
std::string OptionNames(const CLI::Option &option)
{
    std::string names;
    for (const std::string &s : option.get_snames())
        names += (names.empty() ? "-" : ", -") + s;
    for (const std::string &l : option.get_lnames())
        names += (names.empty() ? "--" : ", --") + l;
    // The value name is the one the option overload set through type_name; it is left off when
    // empty.
    const std::string value = option.get_type_name();
    if (!value.empty())
        names += ' ' + value;
    return names;
}

// The help of a command: the layout arguments.h shows.
std::string HelpText(const CLI::App &app, const CommandText &text)
{
    std::string out;
    // A form that starts with a space goes on with the one before.
    for (std::size_t i = 0; i < text.forms.size(); ++i) {
        // Every form gets a 20-character margin. A form that starts with a space continues the one
        // before it under blank margin, so its own space pushes it one column further.
        const bool goesOn = text.forms[i].starts_with(' ');
        out += i == 0 ? "Usage: corvane-calc " : goesOn ? "                    " : "       corvane-calc ";
        out += text.forms[i] + '\n';
    }
    out += "\n  " + Wrapped(text.summary, 2, 2) + "\n\n";

    const std::vector<const CLI::Option *> arguments =
        app.get_options([](const CLI::Option *o) { return o->get_positional(); });
    if (!arguments.empty()) {
        out += "Arguments:\n";
        for (const CLI::Option *o : arguments)
            AppendEntry(out, o->get_name(), o->get_description());
    }
    const CLI::Option *help = app.get_help_ptr();
    out += "Options:\n";
    // Help is left out here and appended last, so "-h, --help" always ends the options.
    for (const CLI::Option *o :
         app.get_options([help](const CLI::Option *o) { return !o->get_positional() && o != help; }))
        AppendEntry(out, OptionNames(*o), o->get_description());
    AppendEntry(out, OptionNames(*help), help->get_description());
    if (!text.details.empty())
        out += '\n' + text.details;
    return out;
}

}  // namespace

std::string MessagePrefix(std::string_view command)
{
    return "corvane-calc " + std::string(command) + ": ";
}

std::optional<double> PositiveValue(const std::string &text)
{
    const std::optional<double> value = units::ParseNumber(text);
    // Written as !(*value > 0) so that a NaN would fail along with zero and negatives.
    if (!value || !(*value > 0))
        return std::nullopt;
    return value;
}

std::optional<double> WholeValue(const std::string &text, double lowest, double highest)
{
    const std::optional<double> value = units::ParseNumber(text);
    // Comparing with floor refuses fractions: "2.5" fails, while "1e3" gives 1000 if that lies
    // within the bounds, which are inclusive.
    if (!value || *value != std::floor(*value) || *value < lowest || *value > highest)
        return std::nullopt;
    return value;
}

// m_prefix reads m_text.name rather than the moved-from text; this relies on m_text being declared
// before m_prefix.
CommandParser::CommandParser(CommandText text)
    : m_text(std::move(text)), m_prefix(MessagePrefix(m_text.name)),
      m_app(std::make_unique<CLI::App>(m_text.summary, "corvane-calc " + m_text.name))
{
    // Unknown options and arguments are kept, to be told in this program's
    // words; an option given twice takes its last value, as it always has.
    m_app->allow_extras();
    m_app->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    m_app->set_help_flag("-h,--help", "prints this help");
    // The formatter captures this, so the object must stay where it is: copying is deleted, and
    // with it the implicit move. help() goes through HelpText.
    m_app->formatter_fn([this](const CLI::App *app, const std::string &, CLI::AppFormatMode) {
        return HelpText(*app, m_text);
    });
}

// Defined here, where CLI::App is complete; the header only forward-declares it, and unique_ptr's
// deleter needs the full type.
CommandParser::~CommandParser() = default;

void CommandParser::flag(const std::string &name, bool &target, const std::string &description)
{
    m_app->add_flag(name, target, description);
}

void CommandParser::flag(const std::string &name, std::function<void()> set, const std::string &description)
{
    m_app->add_flag_callback(name, std::move(set), description);
}

void CommandParser::option(const std::string &name, const std::string &valueName,
                           const std::string &description, ValueReader read)
{
    m_app
        ->add_option_function<std::string>(
            name,
            [name, read = std::move(read)](const std::string &value) {
                // A problem becomes the whole message. Example: name "--jobs", value "0" and takes
                // "a whole number..." read "--jobs takes a whole number..., not '0'". The value is
                // cut by Excerpt, and parse adds the prefix and "; try --help".
                if (const std::optional<ValueProblem> problem = read(value)) {
                    std::string message =
                        name + " takes " + problem->takes + ", not '" + units::Excerpt(value) + "'";
                    if (!problem->reason.empty())
                        message += ": " + problem->reason;
                    throw BadValueError(message);
                }
            },
            description)
        ->type_name(valueName);
}

void CommandParser::option(const std::string &name, const std::string &valueName,
                           const std::string &description, std::optional<std::string> &target)
{
    m_app
        ->add_option_function<std::string>(
            name, [&target](const std::string &value) { target = value; }, description)
        ->type_name(valueName);
}

void CommandParser::argument(const std::string &name, const std::string &description,
                             std::optional<std::string> &target)
{
    m_app->add_option_function<std::string>(
        name, [&target](const std::string &value) { target = value; }, description);
}

bool CommandParser::given(const std::string &name) const
{
    return m_app->count(name) > 0;
}

int CommandParser::usageError(CommandIo io, std::string_view message) const
{
    io.err << m_prefix << message << "; try --help\n";
    return 2;
}

std::string CommandParser::help() const
{
    return m_app->help();
}

std::optional<int> CommandParser::parse(const Args &args, CommandIo io)
{
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    const auto helpAsked = [&] { return m_app->get_help_ptr()->count() > 0; };
    // Handlers are tried in order; BadValueError and ArgumentMismatch both derive from
    // CLI::ParseError, so they must come before its handler.
    try {
        m_app->parse(reversed);
    } catch (const CLI::CallForHelp &) {
        io.out << help();
        return 0;
    } catch (const BadValueError &e) {
        // --help, when read, is answered whatever else is wrong.
        if (helpAsked()) {
            io.out << help();
            return 0;
        }
        return usageError(io, e.what());
    } catch (const CLI::ArgumentMismatch &e) {
        // An option that takes a value is the last argument.
        if (!args.empty() && args.back().starts_with('-') && m_app->get_option_no_throw(args.back()))
            return usageError(io, args.back() + " needs a value");
        return usageError(io, e.what());
    } catch (const CLI::ParseError &e) {
        return usageError(io, e.what());
    }
    // allow_extras leaves unknown words here, and only the first one other than "--" is reported.
    // A lone "-" fails the size() > 1 test, so it is an unexpected argument.
    for (const std::string &extra : m_app->remaining()) {
        if (extra == "--")
            continue;
        if (extra.size() > 1 && extra.front() == '-')
            return usageError(io, "unknown option '" + units::Excerpt(extra) + "'");
        return usageError(io, "unexpected argument '" + units::Excerpt(extra) + "'");
    }
    // No help was asked for and nothing is wrong, so the caller goes on with its own checks.
    return std::nullopt;
}

}  // namespace corvane::tools
