// The work users wait for, at the generator's scale, beside the same statements sent straight
// through the client library. One tab-separated row per figure:
//   scale  what  ours_ms  raw_ms  ratio
// ours and raw are medians of N runs each, taken in turns; memory rows give MB and "-" for raw.
//
//   scale_bench generate S          fills the database at scale S
//   scale_bench generate-monitor    fills it with 300 sellers and 1 000 000 log rows
//   scale_bench run S N             prints the rows (monitor from RETAGUARDA_BENCH_MONITOR_DB)
//   scale_bench settle R N          searches route R's settlement N times (to run under perf)
//   scale_bench monitor N           reads the connections monitor N times (to run under perf)
//   scale_bench receivables N [raw] computes every customer's receivables N times (to run under perf),
//                                   or N times against the raw client (its row of the table alone)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include "app/program.h"
#include "bench/capture.h"
#include "bench/generator.h"
#include "bench/rawclient.h"
#include "core/userformats.h"
#include "data/datamodule.h"
#include "data/query.h"
#include "frame/conexoes.h"
#include "receivables/calc/contasareceber.h"
#include "settlement/calc/acerto.h"
#include "widgets/appearance.h"

namespace {

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Ms(const std::function<void()>& work, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return Median(times);
}

// The medians of ours and raw, run in turns so that both meet the same load of a shared machine.
std::pair<double, double> MsInTurns(const std::function<void()>& ours, const std::function<void()>& raw, int runs)
{
    std::vector<double> a, b;
    for (int i = 0; i < runs; ++i) {
        a.push_back(Ms(ours, 1));
        b.push_back(Ms(raw, 1));
    }
    if (qEnvironmentVariableIsSet("BENCH_TRACE")) {
        for (size_t i = 0; i < a.size(); ++i) std::fprintf(stderr, "%.1f/%.1f ", a[i], b[i]);
        std::fprintf(stderr, "\n");
    }
    return {Median(a), Median(b)};
}

void Row(int scale, const char* what, double ours, double raw)
{
    std::printf("%d\t%s\t%.1f\t%.1f\t%.2f\n", scale, what, ours, raw, ours / raw);
    std::fflush(stdout);
}

void RowNoRaw(int scale, const char* what, double ours)
{
    std::printf("%d\t%s\t%.1f\t-\t-\n", scale, what, ours);
    std::fflush(stdout);
}

// Our figure for `work` on `c`, and the raw figure of the statements it sends.
void Compare(int scale, const char* what, int runs, Connection& c, const std::function<void()>& work)
{
    work();  // warm the server's caches as for the raw run
    const QStringList statements = CapturedStatements(c, work);
    // over the same connection: the same server thread and session serve both
    RawClient raw(c);
    std::fprintf(stderr, "%s: %lld statements, %lld rows\n", what, qlonglong(statements.size()), raw.Run(statements));
    const auto [ours, floor] = MsInTurns(work, [&] { raw.Run(statements); }, runs);
    Row(scale, what, ours, floor);
}

void Settlement(int scale, const char* what, int runs, Connection& c, int rota)
{
    Acerto acerto(&c);
    acerto.AbrirRotas();
    if (!acerto.SelecionaRota(rota)) throw std::runtime_error("route not generated");
    Compare(scale, what, runs, c, [&] { acerto.Pesquisar(); });
}

void OpenQuery(Connection& c, const QStringList& lines)
{
    Query q(nullptr, &c);
    for (const QString& l : lines) q.SQL.Add(l);
    q.Open();
}

// The orders browser's statement for 1–30 November 2026, every route.
const QStringList kPedidos30Dias = {
    QStringLiteral("select estoqueficha.idPedido, pedidocliente.*, clientes.nome, usuarios.nome as vendedor"),
    QStringLiteral(",sum(estoqueficha.preco*estoqueficha.qnt) valor1"),
    QStringLiteral("from estoqueficha"),
    QStringLiteral("left join produtos on estoqueficha.idproduto=produtos.id"),
    QStringLiteral("left join pedidocliente on estoqueficha.idPedido = pedidocliente.id"),
    QStringLiteral("inner join clientes on clientes.id = pedidocliente.idCliente"),
    QStringLiteral("inner join usuarios on usuarios.id = pedidocliente.idRef"),
    QStringLiteral("inner join rotas on rotas.id = pedidocliente.rota"),
    QStringLiteral("WHERE (1=1)"),
    QStringLiteral("and pedidocliente.dataCadastro >= '2026-11-01' and pedidocliente.dataCadastro < '2026-12-01'"),
    QStringLiteral("group by estoqueficha.idPedido"),
    QStringLiteral("order by estoqueficha.idPedido"),
    QStringLiteral("LIMIT 500")};
// The customer register's list as it opens.
const QStringList kListaClientes = {QStringLiteral("select * from clientes"), QStringLiteral("where (1=1)"),
                                    QStringLiteral("order by nome")};

// A child run of this program in `mode`; returns its first line of output and the ms until it came.
QString Child(const QStringList& args, double* ms)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), args);
    QByteArray out;
    while (!out.contains('\n') && p.waitForReadyRead(30000)) out += p.readAllStandardOutput();
    if (ms) *ms = double(t.nsecsElapsed()) / 1e6;
    p.waitForFinished(30000);
    return QString::fromUtf8(out).trimmed();
}

int Run(int scale, int runs)
{
    TDataModule1 module;
    DataModule1 = &module;
    Connection& c = module.UniConnection1;

    Settlement(scale, "settlement-600", runs, c, BigRoute(scale));
    Settlement(scale, "settlement-40", runs, c, TypicalRoute(scale));

    {
        // the whole command-line process, against connecting and sending the same statements raw
        const QString acerto = qEnvironmentVariable("RETAGUARDA_ACERTO");
        const QStringList args{QStringLiteral("--rota"), QString::number(BigRoute(scale))};
        auto processo = [&] {
            QProcess p;
            p.setStandardOutputFile(QProcess::nullDevice());
            p.start(acerto, args);
            if (!p.waitForFinished(60000) || p.exitCode() != 0) throw std::runtime_error("retaguarda-acerto failed");
        };
        processo();
        const QStringList statements = CapturedStatements(c, [&] {
            Acerto a(&c);
            a.AbrirRotas();
            a.SelecionaRota(BigRoute(scale));
            a.Pesquisar();
        });
        const auto [ours, floor] = MsInTurns(processo, [&] { RawClient(c.settings()).Run(statements); }, runs);
        Row(scale, "acerto-600", ours, floor);
    }

    {
        DbSettings monitor = c.settings();
        monitor.name = qEnvironmentVariable("RETAGUARDA_BENCH_MONITOR_DB", monitor.name);
        Connection m(monitor);
        Compare(scale, "monitor-300", runs, m, [&] { LerConexoes(m); });
    }
    {
        // what every customer owes, over the whole database, aged on a day after the last route
        FiltroReceber todos;
        todos.data = QDate(2027, 1, 31);
        Compare(scale, "receivables-all", runs, c, [&] { CalculaContasAReceber(c, todos); });
    }
    Compare(scale, "orders-30d", runs, c, [&] { OpenQuery(c, kPedidos30Dias); });
    Compare(scale, "customers-list", runs, c, [&] { OpenQuery(c, kListaClientes); });

    std::vector<double> starts;
    for (int i = 0; i < runs; ++i) {
        double ms = 0;
        if (Child({QStringLiteral("login")}, &ms) != QLatin1String("shown")) throw std::runtime_error("no login window");
        starts.push_back(ms);
    }
    RowNoRaw(scale, "start-login", Median(starts));

    const QString mb = Child({QStringLiteral("rss"), QString::number(BigRoute(scale))}, nullptr);
    std::printf("%d\trss-settlement-600\t%s\t-\t-\n", scale, qPrintable(mb));
    DataModule1 = nullptr;
    return 0;
}

// Leaves as soon as the first window (the login) is shown.
class PrimeiraJanela : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) {
            std::fprintf(stderr, "first window: %s\n", o->metaObject()->className());
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            _exit(0);
        }
        return false;
    }
};

double VmRssMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("login")) {  // as the program's main does
        QApplication app(argc, argv);
        PrimeiraJanela filtro;
        app.installEventFilter(&filtro);
        QApplication::setApplicationName(QStringLiteral("RETAGUARDA"));
        QApplication::setQuitOnLastWindowClosed(false);
        UseBrazilianFormats();
        AplicaAparencia();
        return RunProgram(ProgramScreens());
    }
    QApplication app(argc, argv);
    try {
        if (mode == QLatin1String("rss") && argc > 2) {
            TDataModule1 module;
            DataModule1 = &module;
            Acerto acerto(&module.UniConnection1);
            acerto.AbrirRotas();
            acerto.SelecionaRota(std::atoi(argv[2]));
            acerto.Pesquisar();
            std::printf("%.1f\n", VmRssMb());
            DataModule1 = nullptr;
            return 0;
        }
        if (mode == QLatin1String("settle") && argc > 3) {  // for a profiler: N searches of route R
            TDataModule1 module;
            Acerto acerto(&module.UniConnection1);
            acerto.AbrirRotas();
            acerto.SelecionaRota(std::atoi(argv[2]));
            for (int i = std::atoi(argv[3]); i > 0; --i) acerto.Pesquisar();
            return 0;
        }
        if (mode == QLatin1String("monitor") && argc > 2) {
            TDataModule1 module;
            for (int i = std::atoi(argv[2]); i > 0; --i) LerConexoes(module.UniConnection1);
            return 0;
        }
        if (mode == QLatin1String("receivables") && argc > 2) {
            TDataModule1 module;
            FiltroReceber todos;
            todos.data = QDate(2027, 1, 31);
            const int n = std::atoi(argv[2]);
            if (argc > 3 && QByteArray(argv[3]) == "raw") {  // only this one row of the table
                Compare(0, "receivables-all", n, module.UniConnection1, [&] { CalculaContasAReceber(module.UniConnection1, todos); });
                return 0;
            }
            for (int i = n; i > 0; --i) CalculaContasAReceber(module.UniConnection1, todos);
            return 0;
        }
        if (mode == QLatin1String("generate") && argc > 2) {
            TDataModule1 module;
            QElapsedTimer t;
            t.start();
            GenerateData(module.UniConnection1, std::atoi(argv[2]));
            std::fprintf(stderr, "generated scale %s in %.1f s\n", argv[2], double(t.elapsed()) / 1000);
            return 0;
        }
        if (mode == QLatin1String("generate-monitor")) {
            TDataModule1 module;
            GenerateMonitorData(module.UniConnection1, 300, 1000000);
            return 0;
        }
        if (mode == QLatin1String("run") && argc > 3) return Run(std::atoi(argv[2]), std::atoi(argv[3]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: scale_bench generate S | generate-monitor | run S N | settle R N | monitor N | receivables N [raw]\n");
    return 2;
}
