// Reads back what a spreadsheet program reads from our CSV files: ";" between cells, CR LF between
// rows, quoted cells with doubled quotes (and line breaks kept inside them).
#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

inline QVector<QStringList> LeCsv(const QString& texto)
{
    QVector<QStringList> linhas;
    QStringList linha;
    QString celula;
    bool aspas = false, temLinha = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        temLinha = true;
        if (aspas) {
            if (c == QLatin1Char('"') && i + 1 < texto.size() && texto[i + 1] == QLatin1Char('"')) celula += c, ++i;
            else if (c == QLatin1Char('"')) aspas = false;
            else celula += c;
        } else if (c == QLatin1Char('"')) {
            aspas = true;
        } else if (c == QLatin1Char(';')) {
            linha << celula;
            celula.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < texto.size() && texto[i + 1] == QLatin1Char('\n')) {
            linha << celula;
            linhas << linha;
            linha.clear();
            celula.clear();
            temLinha = false;
            ++i;
        } else {
            celula += c;
        }
    }
    if (temLinha) linhas << (linha << celula);
    return linhas;
}
