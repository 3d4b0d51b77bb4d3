#pragma once
#include <QString>
#include <QVector>

// A table of a SELECT's FROM clause: its name (with the database when written "db.t") and the
// alias the server reports its columns under ("" when none: the name is reported).
struct TableRef {
    QString database;
    QString name;   // "" for a derived table "(select ...) t"
    QString alias;
    // What the server reports as the table of this table's columns.
    QString ReportedName() const { return alias.isEmpty() ? name : alias; }
};

// The tables of a statement's top-level FROM clause in order (joined and comma-separated alike);
// sub-queries in the column list or the conditions are not looked into. Nothing for a statement
// without FROM, and for a UNION (its rows come from more than one SELECT).
QVector<TableRef> FromTables(const QString& statement);

// The tables an INSERT, REPLACE, UPDATE or DELETE writes into: an INSERT's or REPLACE's one table
// (not what its SELECT reads), every table of an UPDATE's list (a multi-table UPDATE may write any
// of them), a DELETE's tables. Nothing for any other statement.
QVector<TableRef> WrittenTables(const QString& statement);
