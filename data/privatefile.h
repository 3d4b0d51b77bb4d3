#pragma once
#include <QString>

// Files that hold a secret (the settings file with the database password, the error log) are the
// user's alone. On Linux that is the owner-only mode (chmod 600); on Windows, whose file system
// ignores those bits, a protected access list that lets in only the user the program runs as.

// Restricts the file (or folder) to its user; false when the system refused.
bool RestrictToOwner(const QString& path);
// Whether anyone but the user (and, on Windows, the system and its administrators, who can read
// every file anyway) may read the file.
bool ReadableByOthers(const QString& path);
// What the user can type to protect the file by hand, for the warning that says it is not.
QString RestrictToOwnerCommand(const QString& path);

constexpr bool IsWindows()
{
#ifdef _WIN32
    return true;
#else
    return false;
#endif
}
