// retaguarda-receber --data AAAA-MM-DD [--vendedor ID]: the pending cards of every customer aged on
// that date (only the cards of seller ID when given), computed as the CONTAS A RECEBER screen does,
// printed as one JSON object on standard output. Same database settings as the program.
// Exit status: 0 done (or --help, --version), 1 the database failed (its text on standard error),
// 2 a wrong command line.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include "app/console/console.h"
#include <stdexcept>
#include "app/receber/receberjson.h"
#include "data/connection.h"
#include "data/dberror.h"
#include "data/settings.h"

namespace {

// Written here rather than by QCommandLineParser, whose texts are English.
const char kUso[] =
    "Uso: retaguarda-receber --data AAAA-MM-DD [--vendedor ID]\n"
    "Contas a receber: as fichas pendentes de cada cliente, com os dias de atraso na\n"
    "data dada, calculadas como na tela CONTAS A RECEBER, impressas como um objeto\n"
    "JSON na saída padrão.\n"
    "\n"
    "  --data AAAA-MM-DD  data de referência (só conta os dias de atraso)\n"
    "  --vendedor ID      só as fichas do vendedor ID\n"
    "  --help, -h         mostra este texto\n"
    "  --version, -v      mostra a versão\n"
    "\n"
    "O banco de dados é o mesmo do retaguarda: variáveis RETAGUARDA_DB_HOST, _PORT,\n"
    "_NAME, _USER, _PASSWORD, _SSL, _SSL_CA e _TIMEOUT, ou o grupo [database] de\n"
    "retaguarda.ini.\n"
    "Saída: 0 impresso; 1 falha do banco de dados; 2 linha de comando errada.\n";

int Falha(int status, const QString& message)
{
    DizNoErro(message);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    PreparaConsole();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("retaguarda-receber"));
    QCommandLineParser parser;
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Data de referência."), QStringLiteral("AAAA-MM-DD"));
    const QCommandLineOption vendedorOption(QStringLiteral("vendedor"), QStringLiteral("Vendedor."), QStringLiteral("ID"));
    if (const std::optional<int> fim = LeLinhaDeComando(parser, {dataOption, vendedorOption}, kUso)) return *fim;
    if (!parser.positionalArguments().isEmpty())
        return Falha(2, QStringLiteral("Argumento inesperado: %1. Veja: retaguarda-receber --help")
                            .arg(parser.positionalArguments().first()));
    FiltroReceber filtro;
    filtro.data = QDate::fromString(parser.value(dataOption), QStringLiteral("yyyy-MM-dd"));
    if (!parser.isSet(dataOption) || !filtro.data.isValid())
        return Falha(2, QStringLiteral("Informe a data: retaguarda-receber --data AAAA-MM-DD"));
    if (parser.isSet(vendedorOption)) {
        bool ok = false;
        filtro.vendedor = parser.value(vendedorOption).toLongLong(&ok);
        if (!ok || filtro.vendedor <= 0)
            return Falha(2, QStringLiteral("Vendedor inválido: %1.").arg(parser.value(vendedorOption)));
    }

    try {
        Connection connection(LoadDbSettings());
        QByteArray json = ContasAReceberJson(CalculaContasAReceber(connection, filtro));
        json += '\n';
        std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const DbError& e) {
        return Falha(1, e.fullText());
    } catch (const std::exception& e) {
        return Falha(1, QString::fromLocal8Bit(e.what()));
    }
}
