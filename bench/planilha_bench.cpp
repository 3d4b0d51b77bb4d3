// "Exportar para planilha…" of a long list: 10 000 rows of the shapes the screens show (text with
// accents and separators, money, quantities, dates) written to a file as CSV and as .xlsx.
#include <benchmark/benchmark.h>
#include <QTemporaryDir>
#include "data/dataset.h"
#include "data/planilha.h"

namespace {

constexpr int kLinhas = 10000;

const MemTable& Lista()
{
    // The list is built on the first call and kept for the process, so it is filled outside the
    // timed loops and shared by both formats.
    static MemTable* m = [] {
        auto* t = new MemTable;
        t->AddField(QStringLiteral("id"), FieldKind::Integer);
        t->AddField(QStringLiteral("nome"), FieldKind::String, 80);
        t->AddField(QStringLiteral("cidade"), FieldKind::String, 60);
        // valor is added through a full FieldDef so it carries the display format "##,##0.00".
        t->AddFieldDef(FieldDef{QStringLiteral("valor"), FieldKind::Float, 0, false, false, QStringLiteral("##,##0.00")});
        t->AddField(QStringLiteral("qnt"), FieldKind::Integer);
        t->AddField(QStringLiteral("data"), FieldKind::Date);
        t->AddField(QStringLiteral("cadastro"), FieldKind::DateTime);
        t->AddField(QStringLiteral("obs"), FieldKind::String, 100);
        t->Open();
        for (int i = 1; i <= kLinhas; ++i) {
            t->Append();
            t->FieldByName(QStringLiteral("id")).SetAsInteger(i);
            t->FieldByName(QStringLiteral("nome")).SetAsString(QStringLiteral("JOSÉ DA CONCEIÇÃO %1").arg(i));
            t->FieldByName(QStringLiteral("cidade")).SetAsString(QStringLiteral("RIBEIRÃO PRETO, SP"));
            // The sign alternates: i = 1 gives −1.37 and i = 2 gives 2.74, so half the rows hold
            // negative money.
            t->FieldByName(QStringLiteral("valor")).SetAsFloat((i % 2 ? -1 : 1) * i * 1.37);
            t->FieldByName(QStringLiteral("qnt")).SetAsInteger(i % 50);
            t->FieldByName(QStringLiteral("data")).SetAsDate(QDate(2025, 1, 1).addDays(i % 365));
            // Each row is 61 seconds after the previous one.
            t->FieldByName(QStringLiteral("cadastro")).SetAsDateTime(QDateTime(QDate(2025, 1, 1), QTime(8, 0)).addSecs(i * 61));
            // Two rows in three get text with double quotes and a semicolon. Every row with i % 3
            // == 0 leaves obs unset.
            if (i % 3) t->FieldByName(QStringLiteral("obs")).SetAsString(QStringLiteral("entrega \"urgente\"; ligar antes"));
            t->Post();
        }
        return t;
    }();
    return *m;
}

QVector<ColunaPlanilha> Colunas()
{
    QVector<ColunaPlanilha> c;
    // One column per field, in field order, each paired with its upper-cased name.
    for (const char* f : {"id", "nome", "cidade", "valor", "qnt", "data", "cadastro", "obs"})
        c << ColunaPlanilha{QString::fromLatin1(f), QString::fromLatin1(f).toUpper()};
    return c;
}

void Exporta(benchmark::State& state, FormatoPlanilha formato, const char* extensao)
{
    const MemTable& lista = Lista();
    const QVector<ColunaPlanilha> colunas = Colunas();
    // The temporary folder and its file are removed when Exporta returns. Every iteration
    // overwrites the same file.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("lista.") + QString::fromLatin1(extensao));
    for (auto _ : state) {
        const QString erro = GravaPlanilha(arquivo, formato, lista, colunas);
        // A write error marks the benchmark skipped, with the returned text as the reason.
        if (!erro.isEmpty()) state.SkipWithError(erro.toStdString().c_str());
    }
    state.counters["rows"] = lista.RecordCount();
}

void BM_ExportaCsv10000(benchmark::State& state) { Exporta(state, FormatoPlanilha::Csv, "csv"); }
void BM_ExportaXlsx10000(benchmark::State& state) { Exporta(state, FormatoPlanilha::Xlsx, "xlsx"); }

} // namespace

BENCHMARK(BM_ExportaCsv10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportaXlsx10000)->Unit(benchmark::kMillisecond);
