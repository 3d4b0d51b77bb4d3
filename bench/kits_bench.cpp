// Loading a kit onto a route and taking it off again (one transaction each), against the same
// statements sent straight through the client library.
#include <benchmark/benchmark.h>
#include <QScopeGuard>
#include <QSqlQuery>
#include "data/correcaodarota.h"
#include "data/datamodule.h"
#include "data/dberror.h"
#include "routes/cargakits.h"

namespace {

// The number of products copied into the bench kit, also reported as the "itens" counter.
constexpr int kItens = 20;

// Ids made by Prepara. kit stays 0 until the setup is done.
struct Cenario {
    qint64 rota = 0, vendedor = 0, kit = 0;
};

// A route of the generated data and a kit of its first products, made once.
const Cenario& Prepara()
{
    static Cenario c;
    // Setup runs once per process. kit becomes nonzero only after the route and kit rows exist, so
    // a failure before then makes the next call repeat the setup.
    if (c.kit) return c;
    Connection& db = DataModule1->UniConnection1;
    // Borrows the first route's seller and vehicle for the new route.
    QSqlQuery r = db.run(QStringLiteral("select idRef, veiculo from rotas order by id limit 1"), {});
    if (!r.next()) throw DbError(QStringLiteral("no route: run with RETAGUARDA_BENCH_SCALE"));
    c.vendedor = r.value(0).toLongLong();
    // a route of its own that has not left yet: a kit cannot be taken off a route that has
    QSqlQuery nova = db.run(QStringLiteral("insert into rotas (rota, mes, idRef, ativo, veiculo, kminicial, kmfinal) "
                                           "values ('ROTA BENCH KITS', 'BENCH', ?, 1, ?, 0, 0)"),
                            {c.vendedor, r.value(1)});
    // The insert's lastInsertId is the new route's id on this connection.
    c.rota = nova.lastInsertId().toLongLong();
    QSqlQuery k = db.run(QStringLiteral("insert into cadKits (descricao, ativo) values ('KIT BENCH', 'S')"), {});
    c.kit = k.lastInsertId().toLongLong();
    // The kit holds the first kItens products by id, two of each, at their own prices. kItens is
    // formatted into the LIMIT rather than bound.
    db.run(QStringLiteral("insert into cadKitsItens (idKits, codprod, descricao, qt, preco, precocusto) "
                          "select ?, id, nome, 2, preco, precoCusto from produtos order by id limit %1").arg(kItens),
           {c.kit});
    return c;
}

void BM_CarregaERetiraKit(benchmark::State& state)
{
    const Cenario& c = Prepara();
    for (auto _ : state) {
        // Each iteration loads the kit three times over onto the route, then takes that load off
        // by the id CarregaKit returns.
        const qint64 id = CarregaKit({c.rota, c.vendedor, c.kit, 3});
        RetiraKit(id, c.rota);
    }
    state.counters["itens"] = kItens;
}

void BM_CarregaERetiraKitRaw(benchmark::State& state)
{
    const Cenario& c = Prepara();
    Connection& db = DataModule1->UniConnection1;
    // the client library alone: the program's check of unguarded writes (and their log) left out
    db.keepToGuardedWrites({}, UnguardedWrite::Logged);
    // Puts the module's guard settings back when the function returns, even if a statement throws.
    const auto devolve = qScopeGuard([&] { db.keepToGuardedWrites(TabelasDaRota(), TDataModule1::unguardedWrites); });
    const QString rota = QString::number(c.rota);
    for (auto _ : state) {
        db.run(QStringLiteral("START TRANSACTION"), {});
        db.run(QStringLiteral("INSERT INTO cadKitsRota SET idRota=?, idKit=?, qt=?"), {c.rota, c.kit, 3.0});
        // This is read on the same session right after the insert, so it is the id of the new
        // cadKitsRota row.
        QSqlQuery last = db.run(QStringLiteral("select last_insert_id()"), {});
        last.next();
        const qint64 link = last.value(0).toLongLong();
        QSqlQuery itens = db.run(QStringLiteral("select * from cadKitsItens where idKits=%1").arg(c.kit), {});
        while (itens.next()) {
            const QVariant prod = itens.value(QStringLiteral("codprod")), preco = itens.value(QStringLiteral("preco"));
            const double qt = itens.value(QStringLiteral("qt")).toDouble();
            db.run(QStringLiteral("INSERT INTO cadKitsRotaItens set idKitRota=?, idRota=?, codprod=?, descricao=?, qt=?, "
                                  "preco=?, precocusto=?, qtKitsRota=?"),
                   {link, c.rota, prod, itens.value(QStringLiteral("descricao")), qt, preco,
                    itens.value(QStringLiteral("precocusto")), 3.0});
            // Adds 3·qt to the route's stock of the product, inserting the row when none exists.
            // With qt 2, each product goes up by 6.
            QSqlQuery s = db.run(QStringLiteral("select * from estoquerota where idloja=1 and idproduto=? and idRota=?"),
                                 {prod, c.rota});
            if (s.next())
                db.run(QStringLiteral("update estoquerota set qnt=qnt+? where idloja=1 and idproduto=? and idRota=?"),
                       {3 * qt, prod, c.rota});
            else
                db.run(QStringLiteral("insert into estoquerota set idloja=1, idproduto=?, preco=?, qnt=?, brindes=0, "
                                      "idVendedor=?, idRota=?, datacadastro=now(), ativo=1"),
                       {prod, preco, 3 * qt, c.vendedor, c.rota});
        }
        // Loading commits on its own before taking off opens a second transaction, one transaction
        // each.
        db.run(QStringLiteral("COMMIT"), {});
        db.run(QStringLiteral("START TRANSACTION"), {});
        db.run(QStringLiteral("delete from cadKitsRota where id=%1").arg(link), {});
        QSqlQuery linhas = db.run(QStringLiteral("select * from cadKitsRotaItens where idKitRota=%1").arg(link), {});
        // Subtracts qtKitsRota·qt for each line: the 6 added above for each product.
        while (linhas.next())
            db.run(QStringLiteral("update estoquerota set qnt=qnt-? where idproduto=? and idRota=?"),
                   {linhas.value(QStringLiteral("qtKitsRota")).toDouble() * linhas.value(QStringLiteral("qt")).toDouble(),
                    linhas.value(QStringLiteral("codprod")), c.rota});
        db.run(QStringLiteral("delete from cadKitsRotaItens where idKitRota=%1").arg(link), {});
        // Drops the route's stock rows that round to zero at four places, such as rows the load
        // inserted and the take-off brought back to 0.
        db.run(QStringLiteral("delete from estoquerota where idRota=%1 and round(qnt, 4)=0").arg(rota), {});
        db.run(QStringLiteral("COMMIT"), {});
    }
    state.counters["itens"] = kItens;
}

} // namespace

BENCHMARK(BM_CarregaERetiraKit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarregaERetiraKitRaw)->Unit(benchmark::kMillisecond);
