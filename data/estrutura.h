#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVector>
#include <functional>
#include "data/connection.h"
#include "data/settings.h"

// The structure of the database that this version needs (tables, their columns with types, their
// indexes), read from the CREATE TABLE statements of the reference structure, and the comparison
// of a live database with it.
namespace estrutura {

struct Coluna {
    QString nome;
    QString tipo;  // as the server writes it, without integer display widths: "int", "varchar(250)"
};

struct Indice {
    QString nome;  // "PRIMARY" for the primary key
    QStringList colunas;
    bool unico = false;
};

struct Tabela {
    QString nome;
    QVector<Coluna> colunas;
    QVector<Indice> indices;
};

// The tables a schema script creates. Throws DbError for a statement it cannot read.
QVector<Tabela> Le(const QString& script);
// data/schema.sql as this program was built with it.
QString EsquemaSql();
// Le(EsquemaSql()), read once.
const QVector<Tabela>& Necessaria();

struct Diferenca {
    QString texto;  // in words, for the person who keeps the server
};
// What the database on `conn` lacks or holds otherwise than `necessaria`, one item per table,
// column or index; empty when it has everything. Tables, columns and indexes the database has
// beyond these are no difference (the sellers' app may keep its own). An index counts as present
// when one of the table's indexes starts with the same columns, whatever its name (as the
// upgrade scripts create them); a unique one must be unique on exactly those columns.
QVector<Diferenca> Compara(Connection& conn, const QVector<Tabela>& necessaria = Necessaria());

// Compara on a connection of its own, in a thread of its own; `pronto` then runs in the
// receptor's thread with the differences (not when the server could not be read: whoever uses
// the database says that). The caller waits for the returned thread before it goes away.
QThread* VerificaAoFundo(const DbSettings& settings, QObject* receptor,
                         std::function<void(const QVector<Diferenca>&)> pronto);

} // namespace estrutura
