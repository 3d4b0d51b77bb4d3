#pragma once
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "data/errorlog.h"
#include "data/privatefile.h"
#include "data/settings.h"

// The user's own files as a new workstation has them: none. The Linux tests move the user's folders
// to a temporary place (XDG_CONFIG_HOME, XDG_STATE_HOME, HOME); Windows keeps them where the
// profile says, which no variable moves, so there the files themselves are removed, before and
// after, by test programs that run alone (WINDOWS_SERIAL in their CMakeLists.txt).
inline void RemoveUserFilesOnWindows()
{
    if (!IsWindows()) return;
    QFile::remove(DbSettingsFile());
    QDir(QFileInfo(LogFilePath()).absolutePath()).removeRecursively();
}
