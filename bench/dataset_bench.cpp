// The dataset layer against the server's own pace: each layer figure has a "raw" twin that sends
// the same statement straight through the client library and only touches the values.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include "data/datamodule.h"
#include "data/query.h"
#include "bench/rawclient.h"
#include "frame/conexoes.h"

namespace {

const QString kLista = QStringLiteral("select * from clientes where (1=1) order by nome");

void Raw(benchmark::State& state, const QString& sql)
{
    Connection& c = DataModule1->UniConnection1;
    for (auto _ : state) {
        QSqlQuery q = c.run(sql, {});
        const int n = q.record().count();
        int64_t rows = 0;
        while (q.next()) {
            for (int i = 0; i < n; ++i) benchmark::DoNotOptimize(q.value(i));
            ++rows;
        }
        state.counters["rows"] = double(rows);
    }
}

void BM_ListaClientes(benchmark::State& state)
{
    Query q;
    q.SQL.Add(kLista);
    for (auto _ : state) {
        q.Open();
        state.counters["rows"] = q.RecordCount();
    }
}
void BM_ListaClientesRaw(benchmark::State& state) { Raw(state, kLista); }

void BM_PesquisaPorNome(benchmark::State& state)
{
    Query q;
    q.SQL.Add(QStringLiteral("select * from clientes where (1=1)"));
    q.SQL.Add(QStringLiteral("and nome like :paramEdit"));
    q.SQL.Add(QStringLiteral("order by nome"));
    q.ParamByName(QStringLiteral("paramEdit")).SetAsString(QStringLiteral("%SILVA%"));
    for (auto _ : state) {
        q.Open();
        state.counters["rows"] = q.RecordCount();
    }
}
void BM_PesquisaPorNomeRaw(benchmark::State& state)
{
    Raw(state, QStringLiteral("select * from clientes where (1=1) and nome like '%SILVA%' order by nome"));
}

void BM_Conexoes(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(LerConexoes(DataModule1->UniConnection1));
}

void BM_PercorrerLista(benchmark::State& state)
{
    // reading every row by field name, as a screen's loop does
    Query q;
    q.SQL.Add(kLista);
    q.Open();
    for (auto _ : state) {
        double soma = 0;
        for (q.First(); !q.Eof(); q.Next()) soma += q.FieldByName(QStringLiteral("idRef")).AsFloat();
        benchmark::DoNotOptimize(soma);
    }
}

// What one short statement costs beside the client library: a query made, parameter set, opened
// and read, as the settlement does some twenty times a search.
const QStringList kUmaLinha = {QStringLiteral("select id, nome, cidade, dataCadastro from clientes"),
                               QStringLiteral("where id = :id")};

void BM_UmaLinha(benchmark::State& state)
{
    for (auto _ : state) {
        Query q;
        for (const QString& l : kUmaLinha) q.SQL.Add(l);
        q.ParamByName(QStringLiteral("id")).SetAsInteger(7);
        q.Open();
        benchmark::DoNotOptimize(q.FieldByName(QStringLiteral("nome")).AsString());
    }
}
void BM_UmaLinhaRaw(benchmark::State& state)
{
    RawClient raw(DataModule1->UniConnection1);  // the same connection, as the scale figures use
    const QStringList sql{kUmaLinha.join(QLatin1Char('\n')).replace(QStringLiteral(":id"), QStringLiteral("7"))};
    for (auto _ : state) benchmark::DoNotOptimize(raw.Run(sql));
}

} // namespace

BENCHMARK(BM_ListaClientes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListaClientesRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PesquisaPorNome)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PesquisaPorNomeRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Conexoes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UmaLinha)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UmaLinhaRaw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PercorrerLista)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TDataModule1 module;
    DataModule1 = &module;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DataModule1 = nullptr;
    return 0;
}
