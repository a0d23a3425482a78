// Where the program finds its bundled data and keeps the settings file.
#include "model/folders.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace quellon {

namespace fs = std::filesystem;

namespace {

// A folder holds the data when it has a DATA subfolder; an error while checking counts as no.
bool HoldsData(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "DATA", ec);
}

bool Writable(const fs::path& dir) { return ::access(dir.c_str(), W_OK) == 0; }

// The settings path in the per-user folder, seeded from the bundled default on first use.
std::string UserSettings(const fs::path& bundled) {
    // Seeds the settings only when the file is missing. Errors are kept in ec and not raised, so
    // the path is returned even if the folder or the copy could not be made.
    fs::path user = UserDataFolder();
    fs::path settings = user / "PZSETUP";
    std::error_code ec;
    if (!fs::exists(settings, ec)) {
        fs::create_directories(user, ec);
        if (fs::exists(bundled, ec)) fs::copy_file(bundled, settings, fs::copy_options::skip_existing, ec);
    }
    return settings.string();
}

}  // namespace

std::string ExecutableFolder() {
    std::error_code ec;
    // Reads the Linux /proc link to the running executable; any error gives "".
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path().string();
}

std::string UserDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored. The fallbacks are HOME, then the temporary folder.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "quellon").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".local" / "share" / "quellon").string();
    return (fs::temp_directory_path() / "quellon").string();
}

ProgramFolders ResolveFolders(const std::string& exeDir) {
    // An empty exeDir means the current folder.
    fs::path exe = exeDir.empty() ? fs::current_path() : fs::path(exeDir);
    ProgramFolders f;
    if (HoldsData(exe)) {
        f.ProgramFolder = exe.string();
        if (Writable(exe)) {
            f.SettingsPath = (exe / "PZSETUP").string();
        } else {
            f.UserFolder = UserDataFolder();
            f.SettingsPath = UserSettings(exe / "PZSETUP");
        }
        return f;
    }
    // For an executable in /usr/bin this gives /usr/share/quellon.
    fs::path share = (exe.parent_path() / "share" / "quellon").lexically_normal();
    if (HoldsData(share)) {
        f.ProgramFolder = share.string();
        f.UserFolder = UserDataFolder();
        f.SettingsPath = UserSettings(share / "PZSETUP");
        return f;
    }
    // Neither place holds DATA: exeDir is used for both and UserFolder stays empty.
    f.ProgramFolder = exe.string();
    f.SettingsPath = (exe / "PZSETUP").string();
    return f;
}

}  // namespace quellon
