#pragma once
#include <QString>
#include <QStringList>

class DbError;

// The program's log: database errors and warnings appended to retaguarda.log in the user's state
// folder ($XDG_STATE_HOME/retaguarda, else ~/.local/state/retaguarda), readable by the user alone.
// No value a user typed is written: quoted text in messages and statements is left out.
QString LogFilePath();

// Appends one entry: a time stamp line, then the lines. A log that cannot be written is skipped.
void AppendLog(const QStringList& lines);

// A database error met on a screen: time, screen, message and statement.
void LogDbError(const DbError& error, const QString& screen);

// A message with the inside of its quotes left out: "Duplicate entry '…' for key '…'".
QString MessageForLog(const QString& message);
