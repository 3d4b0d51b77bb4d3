// retaguarda-acerto --rota R: the settlement of route R, computed as the settlement screen does,
// printed as one JSON object on standard output. Same database settings as the program.
// Exit status: 0 done, 1 the database failed (its text on standard error), 2 no such route or a
// wrong command line.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <stdexcept>
#include "app/acerto/acertojson.h"
#include "data/connection.h"
#include "data/dberror.h"
#include "data/settings.h"
#include "settlement/calc/acerto.h"

namespace {

int Falha(int status, const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("retaguarda-acerto"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prestação de contas de uma rota em JSON."));
    parser.addHelpOption();
    const QCommandLineOption rotaOption(QStringLiteral("rota"), QStringLiteral("Número da rota."), QStringLiteral("R"));
    parser.addOption(rotaOption);
    if (!parser.parse(app.arguments())) return Falha(2, parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
        return 0;
    }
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
        return Falha(1, e.message());
    } catch (const std::exception& e) {
        return Falha(1, QString::fromLocal8Bit(e.what()));
    }
}
