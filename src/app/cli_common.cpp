// Shared argument handling of quellon-cli subcommands.
#include "app/cli_common.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>

#include "model/design_file.h"
#include "model/file_utils.h"
#include "model/folders.h"
#include "model/session.h"

namespace quellon::cli {

// Flags are stored with an empty value, so Get returns "" for a flag rather than nullopt. Use Has
// to test presence and Get to read values.
std::optional<std::string> Args::Get(const std::string& name) const {
    auto it = options.find(name);
    if (it == options.end()) return std::nullopt;
    return it->second;
}

std::optional<Args> Parse(int argc, char** argv, int first, const std::vector<std::string>& valueOptions,
                          const std::vector<std::string>& flagOptions) {
    Args a;
    // Any argument longer than one character that starts with '-' is treated as an option. A lone
    // "-" stays positional, but a positional "-5" is refused as an unknown option.
    for (int i = first; i < argc; ++i) {
        std::string s = argv[i];
        if (s.size() > 1 && s[0] == '-') {
            if (std::find(flagOptions.begin(), flagOptions.end(), s) != flagOptions.end()) {
                // A repeated flag or value option simply overwrites the map entry, so the last
                // value given wins.
                a.options[s] = "";
            } else if (std::find(valueOptions.begin(), valueOptions.end(), s) != valueOptions.end()) {
                if (i + 1 >= argc) {
                    std::cerr << "quellon-cli: option " << s << " needs a value\n";
                    return std::nullopt;
                }
                // ++i consumes the next argument as the value even if it starts with '-'. For
                // example, "--plot -3" stores "-3", which IntValue then parses.
                a.options[s] = argv[++i];
            } else {
                std::cerr << "quellon-cli: unknown option " << s << "\n";
                return std::nullopt;
            }
        } else {
            a.positional.push_back(s);
        }
    }
    return a;
}

std::optional<long> IntValue(const Args& a, const std::string& name) {
    auto v = a.Get(name);
    if (!v) return std::nullopt;
    long out = 0;
    // from_chars accepts no leading whitespace or '+'. The second test requires the whole text to
    // be used, so "14" gives 14, while "14x", "+14" and "" are refused. A value outside long's
    // range fails through ec.
    auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
    if (ec != std::errc() || p != v->data() + v->size()) {
        std::cerr << "quellon-cli: " << name << " needs a whole number, not '" << *v << "'\n";
        return std::nullopt;
    }
    return out;
}

std::string ProgramFolder() {
    const std::string exeDir = ExecutableFolder();
    // When the executable's folder cannot be found, the current working directory serves instead.
    // Bundled data is then looked for relative to it.
    return exeDir.empty() ? std::filesystem::current_path().string() : exeDir;
}

int UsageError(const std::string& message) {
    std::cerr << "quellon-cli: " << message << "\nTry 'quellon-cli --help'.\n";
    return kExitUsage;
}

bool OpenDesignForCommand(Session& s, const std::string& path) {
    if (ReadDesignFile(s, path)) return true;
    std::cerr << "quellon-cli: could not read the design file " << path << "\n";
    return false;
}

bool SaveDesignForCommand(Session& s, const std::string& path, bool yes) {
    // Existence is tested before writing, because afterwards the file exists either way. A failed
    // write to a path that existed, without --yes, is reported as a declined overwrite; every
    // other failure is reported as a write error.
    const bool existed = FileExists(path);
    if (WriteDesignFile(s, path)) return true;
    if (existed && !yes)
        std::cerr << "quellon-cli: " << path << " exists and was not overwritten (use --yes to replace it)\n";
    else
        std::cerr << "quellon-cli: could not write the design file " << path << "\n";
    return false;
}

}  // namespace quellon::cli
