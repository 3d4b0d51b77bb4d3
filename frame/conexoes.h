#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <QVector>

class Connection;
class SqlText;

// A seller's last connection of the mobile application, as the monitor lists it.
struct Conexao {
    int id = 0;
    QString nome;
    QDate dtConexao;   // invalid when the seller never connected
    QTime hrConexao;
    QString versao;
};

// Every seller of at least one route (the master account left out), by name, each with the
// log row of highest id. Runs on the given connection, so a background thread can use its own.
QVector<Conexao> LerConexoes(Connection& connection);
// The one statement LerConexoes runs: each seller's last log row found through the index on
// (idRef, id), one index entry per seller, so the refresh stays quick however long the log grows.
void LinhasDasConexoes(SqlText& sql);

// How long ago a seller last connected, for the monitor's mark.
enum class Recencia {
    Hoje,     // today (or a later day, a device with its clock ahead)
    Recente,  // 1 to 3 days ago
    Antiga,   // longer ago
    Nunca,    // never connected
};
Recencia RecenciaDaConexao(const QDate& ultima, const QDate& hoje);
// The mark in words: "hoje", "1 dia", "2 dias", "nunca".
QString TextoDaRecencia(const QDate& ultima, const QDate& hoje);
