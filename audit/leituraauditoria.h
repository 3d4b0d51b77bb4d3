#pragma once
#include <QHash>
#include <QString>

class DataSet;

// How the audit trail reads on screen. The stored rows stay as they were written; what changes is
// the showing: kinds with their accents, codes with the name they stand for beside them, amounts
// in Brazilian form ("1.234,50").

// "FICHA INCLUIDA" as "FICHA INCLUÍDA"; a kind this program does not know is shown as stored.
QString AcaoLegivel(const QString& acao);

// The names of the codes the listed summaries carry (customer, product, expense type, payment
// form), looked up together: one statement per kind of code, whatever the number of rows.
class NomesDosCodigos {
public:
    // Reads the names of the codes in the fields Anterior and Novo of every row of `linhas` (their
    // table in Tabela) that are not known yet. True when a name was added.
    bool Carrega(const DataSet& linhas);
    // The summary for reading, one "campo=valor" after another joined by `separador`.
    QString Legivel(const QString& resumo, const QString& tabela, const QString& separador = QStringLiteral("; ")) const;

private:
    QHash<QString, QHash<qint64, QString>> nomes_;  // table of the names -> code -> name
};
