// Where the program finds its bundled data and keeps the settings file.
#pragma once

#include <string>

namespace quellon {

struct ProgramFolders {
    std::string ProgramFolder;  // DATA/, EXCITE/, Database/, Acoustic loads/, ... (bundled data)
    std::string SettingsPath;   // PZSETUP
    std::string UserFolder;     // per-user data folder; empty when the program folder is used
};

// The folder of the running executable ("" when it cannot be found).
std::string ExecutableFolder();

// The per-user data folder: $XDG_DATA_HOME/quellon, else ~/.local/share/quellon.
std::string UserDataFolder();

// Resolves the folders for an executable in exeDir:
// - exeDir holds DATA/ (a build tree or a portable install): it is the program folder, and the
//   settings file lives there too when the folder is writable, else in the per-user folder;
// - otherwise the share folder beside it (exeDir/../share/quellon) holds the bundled data and the
//   settings file lives in the per-user folder;
// - when neither holds DATA/, exeDir is used for both.
// When the settings file goes to the per-user folder and is missing there, the folder is created and
// the bundled PZSETUP copied into it, so that a first start finds sensible settings.
ProgramFolders ResolveFolders(const std::string& exeDir);

}  // namespace quellon
