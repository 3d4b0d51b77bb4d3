/*
 * Builds the fixed receivables book read by the receivables tests. Sellers, routes, customers,
 * cards and lines come from the settlement helpers in acertodb, while payments are written
 * straight into prestacaoconta. Cartao turns an age relative to kDia into the card's issue date,
 * and Pagamento inserts one payment row. Carteira empties the tables and then inserts in a fixed
 * order, so the ids match the header's table and the tests can assert on them.
 */
#include "tests/receivables/receberdb.h"
#include "tests/support/testdb.h"

namespace receberdb {

int Cartao(int rota, const QString& ficha, int cliente, int vendedor, int atraso)
{
    // An atraso of 31 puts the due date at 2024-05-30 and the issue date at 2024-04-30, the dates
    // card 201 shows. An atraso of −10 gives a due date of 2024-07-10.
    const QDate vencimento = kDia.addDays(-atraso);
    // Only the issue date is passed in; the expected JSON shows each card due 30 days after it.
    return acertodb::Ficha(rota, ficha, cliente, vendedor, vencimento.addDays(-30));
}

int Pagamento(int idPedido, double pagou, const QVariant& resta, const QDate& data)
{
    // The payment form, repasse flag and collection route are fixed. An invalid date is bound as a
    // null QVariant, so the row has no date.
    testdb::Exec(QStringLiteral("insert into prestacaoconta (idPedido, codForma, prestouconta, repasse, idRotaCobranca,"
                                " data, resta) values (?, 0, ?, 'N', 2, ?, ?)"),
                 {idPedido, pagou, data.isValid() ? QVariant(data) : QVariant(), resta});
    // LAST_INSERT_ID is read on the same connection right after the insert, so it is this
    // payment's id. None of the callers here use it.
    return testdb::Scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
}

void Carteira()
{
    using namespace acertodb;
    // Emptying first is what makes every id below start from 1.
    Limpa();
    const int carlos = Vendedor(QStringLiteral("CARLOS")), dora = Vendedor(QStringLiteral("DORA"));
    const int edu = Vendedor(QStringLiteral("EDU"));
    const int r1 = Rota(carlos), r2 = Rota(dora), r3 = Rota(edu);
    const int ana = Cliente(QStringLiteral("ANA"), dora), bia = Cliente(QStringLiteral("BIA"), edu);
    const int alvaro = Cliente(QStringLiteral("Álvaro"), carlos, QStringLiteral("São José"));
    const int bia2 = Cliente(QStringLiteral("BIA"), dora, QStringLiteral("RIBEIRÃO"));

    const int a1 = Cartao(r1, QStringLiteral("101"), ana, carlos, 0);
    // 33.33335 × 3 + 0.0002 = 100.00025, which the program prints as 100.0002.
    Linha(a1, 1, 33.33335, 3);
    Linha(a1, 2, 0.0002, 1);
    // A line with a null price: card 101's valor stays 100.0002, so its five units add nothing.
    testdb::Exec(QStringLiteral("insert into estoqueficha (idPedido, idProduto, preco, qnt) values (?, 3, null, 5)"), {a1});
    const int a2 = Cartao(r2, QStringLiteral("102"), ana, dora, 30);
    const int linhaA2 = Linha(a2, 1, 12.5, 2);
    // One of the two units comes back, giving devolvido 12.5.
    Devolucao(a2, linhaA2, 1, r2);
    // The dates are deliberately out of id order: the 10/05 payment (resta 5.5) is the latest
    // dated one and sets emAberto. The undated third payment still counts in pago.
    Pagamento(a2, 0.1, 5.5, QDate(2024, 5, 10));
    Pagamento(a2, 0.2, 9.9, QDate(2024, 5, 1));
    Pagamento(a2, 0.3, 1, {});
    const int a3 = Cartao(r3, QStringLiteral("103"), ana, edu, 200);
    Linha(a3, 1, 40, 1);
    // Paid in full with resta 0, so card 103 is missing from the output.
    Pagamento(a3, 40, 0, kDia.addDays(-150));
    Linha(Cartao(r3, QStringLiteral("104"), ana, edu, 91), 1, 10, 1);

    const int b1 = Cartao(r1, QStringLiteral("201"), bia, carlos, 31);
    Linha(b1, 1, 4.5, 1);
    Pagamento(b1, 0, 4, kDia.addDays(-20));  // on the same day, the higher id is the later
    Pagamento(b1, 1.16665, 3.33335, kDia.addDays(-20));
    Linha(Cartao(r3, QStringLiteral("202"), bia, carlos, 90), 1, 5, 1);  // the card's seller is not the route's
    // Paid in full with a NULL resta, and card 203 is likewise missing from the output.
    const int b3 = Cartao(r2, QStringLiteral("203"), bia, dora, 5);
    Linha(b3, 1, 8, 1);
    Pagamento(b3, 8, QVariant(), kDia.addDays(-1));
    Linha(Cartao(99, QStringLiteral("301"), alvaro, 99, -10), 1, 7, 1);  // seller and route gone: it counts
    Linha(Cartao(r2, QStringLiteral("401"), bia2, dora, 1), 1, 2, 1);

    // what does not count
    Pagamento(Cartao(r1, QStringLiteral("501"), ana, carlos, 40), 0, 50, kDia.addDays(-1));  // no line
    // Customer 0 and customer 999 do not exist, so cards 502 and 503 appear nowhere in the output.
    Linha(Cartao(r1, QStringLiteral("502"), 0, carlos, 40), 1, 9, 1);
    Linha(Cartao(r1, QStringLiteral("503"), 999, carlos, 40), 1, 9, 1);
}

} // namespace receberdb
