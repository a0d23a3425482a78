// Shared argument handling of quellon-cli subcommands.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quellon::cli {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

struct Args {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;  // "--plot" -> "14"; flags map to ""
    bool Has(const std::string& name) const { return options.count(name) != 0; }
    std::optional<std::string> Get(const std::string& name) const;
};

// Parses argv after the subcommand. valueOptions take a value; flagOptions do not. Returns
// nullopt (after printing the problem to stderr) on an unknown option or a missing value.
std::optional<Args> Parse(int argc, char** argv, int first, const std::vector<std::string>& valueOptions,
                          const std::vector<std::string>& flagOptions);

// Parses an integer option value; prints a usage error and returns nullopt when it is not one.
std::optional<long> IntValue(const Args& a, const std::string& name);

// The program folder (bundled data, default settings): the executable's folder.
std::string ProgramFolder();

int UsageError(const std::string& message);

// Fonts and painting need a GUI application; without a display the offscreen platform serves.
// Makes one on first call, quietening Qt's notes about the environment.
void EnsureGuiApplication();

}  // namespace quellon::cli

namespace quellon {
struct Session;
}

namespace quellon::cli {

// Opens the design file as File Open does; on failure says so on stderr and returns false.
[[nodiscard]] bool OpenDesignForCommand(Session& s, const std::string& path);

// Writes the design as Save As does; on failure says why on stderr (an existing file kept because
// the overwrite question was declined, or a write error) and returns false.
[[nodiscard]] bool SaveDesignForCommand(Session& s, const std::string& path, bool yes);

}  // namespace quellon::cli
