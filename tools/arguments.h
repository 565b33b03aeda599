#pragma once
// How every command of corvane-calc reads its arguments, and its help: the
// options are read by CLI11 (libcli11-dev), with one layout of the help and
// one shape of message for all commands. Bad usage ends a command with exit
// status 2 and a message on standard error:
//   corvane-calc COMMAND: unknown option '--x'; try --help
//   corvane-calc COMMAND: unexpected argument 'b.json'; try --help
//   corvane-calc COMMAND: --opt needs a value; try --help
//   corvane-calc COMMAND: --opt takes WHAT, not 'VALUE'; try --help
// (the last with ": REASON" after the value where the reader tells why).
// An argument quoted in a message is cut by units/excerpt.h. --help (or -h)
// prints the command's help on standard output and ends with status 0.
//
// The help of a command, as `CommandParser::help` writes it:
//   Usage: corvane-calc FORM           (one line per form of the command)
//          corvane-calc FORM
//   <blank>
//     SUMMARY, wrapped within 79 columns and indented by two spaces
//   <blank>
//   Arguments:                         (when the command takes any)
//     NAME                      description, wrapped from column 28
//   Options:
//     --option VALUE            description, wrapped from column 28
//     -h, --help                prints this help
//   <blank>
//   DETAILS, as written (indented by two spaces by their author)

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profile/pointgradient.h"
#include "tools/commands.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace corvane::tools {

// "corvane-calc COMMAND: ", the start of every message of a command.
std::string MessagePrefix(std::string_view command);

// What a command's help says besides its options.
struct CommandText {
    std::string name;                // "calc"
    std::vector<std::string> forms;  // the usage lines after "corvane-calc "; one that starts
                                     // with a space goes on with the line before
    std::string summary;             // what it does: one paragraph, wrapped by the help
    std::string details;             // after the options, as written; may be empty
};

// Why a value of an option cannot be used: what the option takes, and, when
// there is more to tell, the reason. The message reads
// "--opt takes TAKES, not 'VALUE'" or "--opt takes TAKES, not 'VALUE': REASON".
struct ValueProblem {
    std::string takes;
    std::string reason;
};

// Reads an option's value into the command's variables; the problem when
// the value cannot be used.
using ValueReader = std::function<std::optional<ValueProblem>(const std::string &value)>;

class CommandParser {
public:
    explicit CommandParser(CommandText text);
    ~CommandParser();
    CommandParser(const CommandParser &) = delete;
    CommandParser &operator=(const CommandParser &) = delete;

    // A flag: true when given.
    void flag(const std::string &name, bool &target, const std::string &description);
    // A flag that calls `set` when given.
    void flag(const std::string &name, std::function<void()> set, const std::string &description);
    // An option with a value, read by `read` once parsing is done (the last
    // value when given more than once); `valueName` shows in the help.
    void option(const std::string &name, const std::string &valueName, const std::string &description,
                ValueReader read);
    // An option whose value is any text.
    void option(const std::string &name, const std::string &valueName, const std::string &description,
                std::optional<std::string> &target);
    // A positional argument, once at most.
    void argument(const std::string &name, const std::string &description,
                  std::optional<std::string> &target);

    // Whether the option was given (after parse).
    bool given(const std::string &name) const;

    // Reads `args`. Nothing when the command goes on; otherwise its exit
    // status: 0 after the help on io.out, 2 after a message on io.err.
    std::optional<int> parse(const Args &args, CommandIo io);

    // A usage problem found after reading: "<prefix><message>; try --help"
    // on io.err; returns 2.
    int usageError(CommandIo io, std::string_view message) const;

    const std::string &prefix() const { return m_prefix; }
    std::string help() const;

private:
    CommandText m_text;
    std::string m_prefix;
    std::unique_ptr<CLI::App> m_app;
};

// The reader of an option that takes one of the names of `names`
// (profile/pointgradient.h), into `target`.
template <class T, std::size_t N>
ValueReader NameReader(const std::array<profile::OptionName<T>, N> &names, T &target)
{
    return [&names, &target](const std::string &value) -> std::optional<ValueProblem> {
        const std::optional<T> chosen = profile::OptionByName(names, value);
        if (!chosen)
            return ValueProblem{"one of: " + profile::AcceptedNames(names), {}};
        target = *chosen;
        return std::nullopt;
    };
}

// A number as calc reads it (units::ParseNumber) that is above 0, or nothing.
std::optional<double> PositiveValue(const std::string &text);
// A whole number from `lowest` to `highest`, or nothing.
std::optional<double> WholeValue(const std::string &text, double lowest, double highest);

}  // namespace corvane::tools
