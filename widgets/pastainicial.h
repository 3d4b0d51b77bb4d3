#pragma once
#include <QString>

namespace ui {

// Where the save dialog opens: the proposed file in its own folder when that folder exists and the
// path is absolute; otherwise the file's name in the user's Documents folder when it exists, else in
// the home folder — never the program's working directory.
QString CaminhoInicialSalvar(const QString& proposto);

} // namespace ui
