// retaguarda-acerto --rota R: the settlement of route R, computed as the settlement screen does,
// printed as one JSON object on standard output. Same database settings as the program.
// Exit status: 0 done (or --help, --version), 1 the database failed or holds a value the
// settlement cannot take (the text on standard error), 2 no such route or a wrong command line.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include "app/console/console.h"
#include <stdexcept>
#include "app/acerto/acertojson.h"
#include "data/connection.h"
#include "data/dberror.h"
#include "data/refusal.h"
#include "data/settings.h"
#include "settlement/calc/acerto.h"

namespace {

// Written here rather than by QCommandLineParser, whose texts are English.
const char kUso[] =
    "Uso: retaguarda-acerto --rota R\n"
    "Prestação de contas da rota R, calculada como na tela de prestação de contas,\n"
    "impressa como um objeto JSON na saída padrão.\n"
    "\n"
    "  --rota R       número da rota\n"
    "  --help, -h     mostra este texto\n"
    "  --version, -v  mostra a versão\n"
    "\n"
    "O banco de dados é o mesmo do retaguarda: variáveis RETAGUARDA_DB_HOST, _PORT,\n"
    "_NAME, _USER, _PASSWORD, _SSL, _SSL_CA e _TIMEOUT, ou o grupo [database] de\n"
    "retaguarda.ini.\n"
    "Saída: 0 impresso; 1 falha do banco de dados; 2 rota inexistente ou linha de\n"
    "comando errada.\n";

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
    QCoreApplication::setApplicationName(QStringLiteral("retaguarda-acerto"));
    QCommandLineParser parser;
    const QCommandLineOption rotaOption(QStringLiteral("rota"), QStringLiteral("Número da rota."), QStringLiteral("R"));
    if (const std::optional<int> fim = LeLinhaDeComando(parser, {rotaOption}, kUso)) return *fim;
    bool ok = false;
    const int rota = parser.value(rotaOption).toInt(&ok);
    if (!parser.isSet(rotaOption) || !ok)
        return Falha(2, QStringLiteral("Informe a rota: retaguarda-acerto --rota R"));

    try {
        Connection connection(LoadDbSettings());
        QByteArray json;
        {
            Acerto acerto(&connection);
            acerto.AbrirRotas();
            if (!acerto.SelecionaRota(rota)) return Falha(2, QStringLiteral("Rota %1 não encontrada.").arg(rota));
            acerto.Pesquisar();
            json = AcertoJson(acerto);
        }
        json += '\n';
        std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const DbError& e) {
        return Falha(1, e.fullText());
    } catch (const Refusal& e) {
        // a stored value the settlement cannot take, named as the screen names it
        return Falha(1, e.message());
    } catch (const std::exception& e) {
        return Falha(1, QString::fromLocal8Bit(e.what()));
    }
}
