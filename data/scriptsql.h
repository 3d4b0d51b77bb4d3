#pragma once
#include <QString>
#include <QStringList>

// The statements of a .sql script of ours, one per item, as the client would send them: cut at
// each ";" that is outside quotes ('...', "...", `...`) and comments (-- , #, /* */). Items that
// hold only blanks and comments are left out. Throws DbError for a quote or comment left open.
QStringList SeparaComandos(const QString& script);
