#pragma once
// What customers owe, worked out from the cards, their lines, their payments and their returns.
// The receivables screens and reports (receivables/ui, receivables/reports) and retaguarda-receber
// rely on this header: names here are only ever added, never renamed.
//
// A card counts when it has at least one line and its customer exists. Its value is the exact sum
// of quantity × price of its lines; paid, the exact sum of all its payments; returned, the exact sum
// of returned quantity × the line's price. Its open amount is the `resta` of its latest payment
// (latest date, then highest id; a payment without date is older than any dated one; NULL counts
// as 0), or, when it has no payment, its value less what was returned (0 when that is not above
// zero); the card is pending when its open amount is above zero.
// Each of a card's figures is its exact value rounded once to 1/10000, ties to even; the sums over
// cards (a customer's open amount, each age band, the total) are running sums in list order.
#include <QDate>
#include <QString>
#include <QVector>
#include <array>
#include "core/money.h"

class Connection;

// Age of a card on the reference date: days past its due date.
enum class Faixa { AVencer, De1a30, De31a60, De61a90, MaisDe90 };
constexpr int kNumeroDeFaixas = 5;
// "A VENCER", "1 A 30", "31 A 60", "61 A 90", "MAIS DE 90".
QString NomeDaFaixa(Faixa faixa);
// The band of a card `diasAtraso` days late (0: not late, due today included).
Faixa FaixaDoAtraso(int diasAtraso);
using ValoresPorFaixa = std::array<Money, kNumeroDeFaixas>;  // indexed by int(Faixa)

struct FichaAReceber {
    qint64 id = 0;            // pedidocliente.id
    QString ficha;            // the card number as stored
    qint64 rota = 0;          // pedidocliente.rota
    qint64 idRef = 0;         // the card's own seller (pedidocliente.idRef)
    QString vendedor;         // that seller's name (empty when the user is missing)
    qint64 idCliente = 0;
    QDate emissao, vencimento;  // a null vencimento is never late
    Money valor, pago, devolvido, emAberto;
    int diasAtraso = 0;       // reference date − vencimento when positive, else 0
    Faixa faixa = Faixa::AVencer;
    bool pendente = false;    // emAberto > 0
    QString situacao;         // "QUITADA", "A VENCER", "VENCIDA HÁ N DIAS" ("VENCIDA HÁ 1 DIA")
};

// A customer with the cards that count for it; the fields are the clientes columns as stored.
struct ClienteAReceber {
    qint64 idCliente = 0;
    QString nome, apelido, cpf;
    QString rua, numero, complemento, bairro, cidade, estado;
    QString contato1, contato2, email, obs;
    qint64 idRef = 0;         // the customer's own seller (clientes.idRef)
    Money emAberto;           // running sum of the cards' open amounts, in the cards' order
    ValoresPorFaixa faixas{}; // the same by age band
    QVector<FichaAReceber> fichas;  // by vencimento, then id
};

struct FiltroReceber {
    QDate data = QDate::currentDate();  // the reference date: it only ages the cards
    qint64 vendedor = 0;  // the card's seller (pedidocliente.idRef); 0: every seller
    qint64 rota = 0;      // the card's route (pedidocliente.rota); 0: every route
    QString cidade;       // the customer's city, compared by the column's collation; empty: all
};

struct ContasAReceber {
    QDate data;
    QVector<ClienteAReceber> clientes;  // by nome (the column's collation), then id
    ValoresPorFaixa faixas{};
    Money total;
};

// The pending cards on the filter's date, per customer (customers without a pending card are left
// out). Throws DbError.
ContasAReceber CalculaContasAReceber(Connection& connection, const FiltroReceber& filtro);

// Every card of the customer that counts, pending or not, newest first (emissao desc, then id
// desc), aged on `data`. Throws DbError.
QVector<FichaAReceber> FichasDoCliente(Connection& connection, qint64 idCliente, const QDate& data);

// The customer's data (fichas empty, sums zero); false when there is no such customer.
bool DadosDoCliente(Connection& connection, qint64 idCliente, ClienteAReceber& cliente);
