#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <QVector>

class Connection;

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
