#pragma once
#include <QIcon>
#include <QString>

// The pictures of the program's buttons, from a free icon theme compiled into the program (so it
// does not depend on the desktop's theme): "novo", "salvar", "clientes"... as listed in
// frame/CMakeLists.txt. An unknown name gives an empty icon.
QIcon Figura(const QString& nome);
