#pragma once
// Rows for the settlement tests, written straight into the suite's database. Each helper returns
// the new row's id. Money and quantities go in as the doubles the mobile application would store.
#include <QDate>
#include <QString>
#include <QVariant>
#include "core/money.h"
#include "data/query.h"
#include "tests/widgets/qtprint.h"

namespace acertodb {

// Empties every table the settlement reads.
void Limpa();
// Empties every table and loads the demonstration data (data/demo.sql).
void CarregaDemo();

int Vendedor(const QString& nome);
int Cliente(const QString& nome, int idRef, const QString& cidade = QStringLiteral("FRANCA"));
// A route of the seller; with id > 0 the route takes that id.
int Rota(int idRef, const QString& nome = QStringLiteral("ROTA"), int id = 0);
int Produto(const QString& nome, double preco = 1);
int Ficha(int rota, const QString& ficha, int idCliente, int idRef, const QDate& emissao = QDate(2024, 3, 1));
int Linha(int idPedido, int idProduto, double preco, double qnt);
int Estoque(int rota, int idProduto, double qnt, double preco);
// A return of `devolveu` units of card line `idLinha`, collected on route `rotaCobranca`.
int Devolucao(int idPedido, int idLinha, double devolveu, int rotaCobranca, const QDate& data = QDate(2024, 3, 2));
// A payment: repasse 'N' collection, 'S' transfer, 'A' cash sale; codForma NULL when invalid.
int Pagamento(int idPedido, char repasse, const QVariant& codForma, double valor, int rotaCobranca,
              const QDate& data = QDate(2024, 3, 2));
int Despesa(int rota, const QVariant& tipoLanc, double valor, const QDate& dt = QDate(2024, 3, 1),
            const QString& detalhes = {});

// A run of the export program against the suite's database (or the one named).
struct Execucao {
    int status = -1;
    QByteArray out, err;
};
Execucao Executa(const QString& programa, const QStringList& args, const QString& database = {});

// A money value as the export writes it ("1234.5600").
inline QString Texto(Money m) { return m.toDecimalString(); }
// Every value of a money or quantity column, in the data set's order, as the export writes it.
QStringList Valores(DataSet& data, const QString& field);
// Every value of a column of a data set, in its order, as text (NULL as "null").
QStringList Coluna(DataSet& data, const QString& field);

} // namespace acertodb
