#pragma once

#include <QString>

namespace platform {

// What the program only reads (help pages, "tooltips.txt", example data): $TOLVANE_RESOURCES,
// else "resources" beside the executable, else share/tolvane of the installation.
QString resourceDir();

// Where the program writes what it kept "beside the program" (the user folders, "temp.dat",
// a rewritten "runagain.txt"): $XDG_DATA_HOME/tolvane (default ~/.local/share/tolvane),
// created with mode 0700 when missing.
QString dataDir();

// Where the settings hives live: $XDG_CONFIG_HOME/tolvane (default ~/.config/tolvane), created
// with mode 0700 when missing.
QString configDir();

// $XDG_CONFIG_HOME (default ~/.config), without the program's own folder.
QString xdgConfigHome();

// Creates the folder `path` when it is missing, with mode 0700, and so each of its missing
// parents. An existing folder keeps its mode, also one reached through a symbolic link: its owner
// chose it. True when the folder exists.
bool ensurePrivateDir(const QString& path);

// Whether `path` names an existing ordinary file that is not hidden (its name starts with "."):
// what the browse buttons accept. Links to files count as the files they lead to.
bool isOrdinaryFile(const QString& path);

// `dir` joined with `name` by one "/".
QString joinPath(const QString& dir, const QString& name);

} // namespace platform
