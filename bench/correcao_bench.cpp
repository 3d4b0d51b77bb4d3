// One correction of a route through the guarded-write gateway (named lock, shared row, operation
// key, open-route check, commit) against the same statements sent without the operation key: the
// difference is what making a repeated save land once costs each correction.
#include <benchmark/benchmark.h>
#include <QSqlQuery>
#include "data/correcaodarota.h"
#include "data/datamodule.h"
#include "data/dberror.h"
#include "data/guardedwrite.h"
#include "data/namedlock.h"

namespace {

// An open route of the generated data (no current closing).
int RotaAberta()
{
    static const int id = [] {
        QSqlQuery q = DataModule1->UniConnection1.run(
            QStringLiteral("select id from rotas r where not exists "
                           "(select 1 from fechamentos f where f.idRota = r.id and f.Atual = 1) order by id limit 1"),
            {});
        if (!q.next()) throw DbError(QStringLiteral("no open route: run with RETAGUARDA_BENCH_SCALE"));
        return q.value(0).toInt();
    }();
    return id;
}

// The correction itself: one row of the route written again.
void Corrige(Connection& db, int rota)
{
    db.run(QStringLiteral("update rotas set kmfinal = kmfinal where id = ?"), {rota});
}

void BM_CorrecaoDaRota(benchmark::State& state)
{
    const int rota = RotaAberta();
    Connection& db = DataModule1->UniConnection1;
    for (auto _ : state) GuardedWrite(db, CorrecaoDaRota(rota, QStringLiteral("bench")), [&] { Corrige(db, rota); });
}

void BM_CorrecaoDaRotaSemChave(benchmark::State& state)
{
    const int rota = RotaAberta();
    Connection& db = DataModule1->UniConnection1;
    const QString chave = ChaveDaRota(rota);
    for (auto _ : state) {
        NamedLock lock(db, chave);
        db.run(QStringLiteral("START TRANSACTION"), {});
        db.run(QStringLiteral("INSERT INTO travas (nome, vez) VALUES (?, 1) ON DUPLICATE KEY UPDATE vez = vez + 1"), {chave});
        ExigeRotaAberta(db, rota);
        Corrige(db, rota);
        db.run(QStringLiteral("COMMIT"), {});
    }
}

} // namespace

BENCHMARK(BM_CorrecaoDaRota)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorrecaoDaRotaSemChave)->Unit(benchmark::kMillisecond);
