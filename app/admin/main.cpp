// retaguarda-admin: the database's side of the office, for the person who keeps the server.
//   criar-banco            makes the structure, the upgrades and the municipalities on an empty database
//   atualizar              applies the upgrade scripts the database has not had yet
//   verificar              lists what the database lacks of the structure this version needs
//   usuario criar          creates a user of the program
//   usuario senha LOGIN    sets a user's password
// Same database settings as the program; passwords only from the terminal or standard input.
// Exit status: 0 done, 1 failure (the database's or a refusal), 2 wrong command line.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include "app/console/console.h"
#include <optional>
#include "app/admin/senha.h"
#include "data/connection.h"
#include "data/dberror.h"
#include "data/estrutura.h"
#include "data/refusal.h"
#include "data/servererrors.h"
#include "data/settings.h"
#include "data/upgrades.h"

namespace {

// Written here rather than by QCommandLineParser, whose texts are English.
const char kUso[] =
    "Uso: retaguarda-admin [opções] COMANDO\n"
    "Cria, atualiza e confere o banco de dados do retaguarda e cuida dos usuários.\n"
    "\n"
    "Comandos:\n"
    "  criar-banco            num banco vazio, cria as tabelas, aplica as atualizações\n"
    "                         e carrega os municípios do Brasil (o banco é criado se\n"
    "                         ainda não existir no servidor)\n"
    "  atualizar              aplica, em ordem, as atualizações que o banco ainda não\n"
    "                         recebeu; pode ser repetido\n"
    "  verificar              compara o banco com a estrutura que esta versão precisa\n"
    "                         e lista cada diferença (saída 1 quando falta algo)\n"
    "  usuario criar --nome NOME --login LOGIN [--nivel NIVEL]\n"
    "                         cria um usuário ativo; NIVEL: SUPER, AUXILIAR ou VENDEDOR\n"
    "                         (o padrão); o primeiro usuário é o administrador (SUPER)\n"
    "  usuario senha LOGIN    troca a senha do usuário\n"
    "\n"
    "Opções:\n"
    "  --usuario-admin CONTA  conta do servidor com direito de criar e alterar tabelas\n"
    "                         (a senha é pedida no terminal)\n"
    "  --dados PASTA          onde estão schema.sql e os upgrade-*.sql (padrão: a pasta\n"
    "                         share/retaguarda da instalação)\n"
    "  --help, -h             mostra este texto\n"
    "  --version, -v          mostra a versão\n"
    "\n"
    "O banco de dados é o mesmo do retaguarda: variáveis RETAGUARDA_DB_HOST, _PORT,\n"
    "_NAME, _USER, _PASSWORD, _SSL, _SSL_CA e _TIMEOUT, ou o grupo [database] de\n"
    "retaguarda.ini. Senhas nunca vão na linha de comando: são digitadas no terminal,\n"
    "sem eco (a de um usuário, duas vezes), ou lidas da entrada padrão, uma por linha,\n"
    "quando ela não é um terminal (primeiro a da --usuario-admin, depois a do usuário).\n"
    "Saída: 0 feito; 1 falha ou recusa; 2 linha de comando errada.\n";

// Prints the message on standard error and hands back the status for main to return.
int Falha(int status, const QString& message)
{
    DizNoErro(message);
    return status;
}

void Diz(const QString& texto) { DizNaSaida(texto); }

// Every command-line error exits with 2 and points to --help.
int UsoErrado(const QString& message) { return Falha(2, message + QStringLiteral(" Veja: retaguarda-admin --help")); }

// Bad command line, told with its status.
struct ErroDeUso {
    // Text printed by UsoErrado, which appends the --help hint.
    QString texto;
};

// Bad input that is no database failure (a password that did not come), told with status 1.
struct Falhou {
    // Printed as it is, with exit status 1.
    QString texto;
};

// Without --dados the folder is ../share/retaguarda next to the executable's folder. Only the
// presence of schema.sql is checked here; a missing one throws Falhou, so the tool exits with 1.
QString PastaDosDados(const QCommandLineParser& parser, const QCommandLineOption& dados)
{
    const QString pasta = parser.isSet(dados)
        ? parser.value(dados)
        : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/retaguarda"));
    if (!QFileInfo::exists(QDir(pasta).filePath(QStringLiteral("schema.sql"))))
        throw Falhou{QStringLiteral("Não encontrei schema.sql em %1: indique a pasta com --dados PASTA.")
                         .arg(QDir::cleanPath(pasta))};
    return pasta;
}

// Turns LeSenha's missing result into a Falhou carrying LeSenha's reason, so callers get either a
// password or an exit with 1. An empty line still counts as a password, which is why the user
// commands test for emptiness.
QString Senha(const QString& pergunta, bool confirmar)
{
    QString erro;
    const std::optional<QString> s = LeSenha(pergunta, confirmar, &erro);
    if (!s) throw Falhou{erro};
    return *s;
}

// The settings the program uses, with the administrator's account when one is given.
DbSettings Configuracao(const QCommandLineParser& parser, const QCommandLineOption& admin)
{
    DbSettings s = LoadDbSettings();
    if (parser.isSet(admin)) {
        s.user = parser.value(admin);
        // The administrator's password is asked once, without confirmation; the host stays the
        // configured one. When standard input is not a terminal this takes its first line, and
        // main builds these settings before Usuario asks for the user's password, which gives the
        // order stated in the usage text.
        s.password = Senha(QStringLiteral("Senha de %1 no servidor %2: ").arg(s.user, s.host), false);
    }
    return s;
}

// The database named in the settings, made on the server when it does not exist yet.
void CriaBancoNoServidor(const DbSettings& s)
{
    // The name is placed into the CREATE DATABASE text between backticks, so it is limited to 1 to
    // 64 ASCII letters, digits and underscores, and refused before any connection is made.
    static const QRegularExpression nomeSimples(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    if (!nomeSimples.match(s.name).hasMatch())
        throw Refusal(QStringLiteral("O nome do banco \"%1\" só pode ter letras sem acento, algarismos e _.").arg(s.name));
    DbSettings servidor = s;
    // With the name cleared, the connection reaches the server without selecting a database, since
    // the target does not exist yet.
    servidor.name.clear();
    Connection conn(servidor);
    // IF NOT EXISTS keeps an already existing database from being an error.
    conn.run(QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(s.name), {});
    Diz(QStringLiteral("Banco de dados %1 criado no servidor %2.").arg(s.name, s.host));
}

int CriarBanco(const DbSettings& s, const QString& pasta)
{
    // Probes the database; only the server's unknown-database error leads to creating it, and any
    // other DbError goes on to main, which exits with 1.
    try {
        Connection teste(s);
        teste.run(QStringLiteral("SELECT 1"), {});
    } catch (const DbError& e) {
        if (e.code() != servererror::kUnknownDatabase) throw;
        CriaBancoNoServidor(s);
    }
    // A fresh connection, now that the database surely exists, selecting it by name.
    Connection conn(s);
    upgrades::CriaBanco(conn, pasta);
    const int tabelas = int(upgrades::Tabelas(conn).size());
    QSqlQuery q = conn.run(QStringLiteral("SELECT COUNT(*) FROM municipios"), {});
    // next() puts the query on its single row before value(0) is read.
    q.next();
    Diz(QStringLiteral("Banco de dados %1 pronto: %2 tabelas, %3 municípios.").arg(s.name).arg(tabelas).arg(q.value(0).toInt()));
    Diz(QStringLiteral("Abra o retaguarda: sem usuários, a janela de entrada oferece criar o administrador."));
    return 0;
}

int Atualizar(const DbSettings& s, const QString& pasta)
{
    Connection conn(s);
    // Each applied script is printed and stdout is flushed at once, so the progress shows even
    // when output goes to a pipe or file, where it would be buffered.
    const QStringList aplicados = upgrades::Atualiza(conn, pasta, [](const QString& script) {
        Diz(QStringLiteral("Aplicado: %1").arg(script));
        std::fflush(stdout);
    });
    if (aplicados.isEmpty()) Diz(QStringLiteral("O banco de dados %1 já estava atualizado: nada a aplicar.").arg(s.name));
    else Diz(QStringLiteral("Banco de dados %1 atualizado: %2 script(s) aplicado(s).").arg(s.name).arg(aplicados.size()));
    // Prints the count only when PodaOperacoes returns a number above zero.
    if (const int podadas = upgrades::PodaOperacoes(conn); podadas > 0)
        Diz(QStringLiteral("Chaves de operação com mais de 30 dias apagadas: %1.").arg(podadas));
    return 0;
}

// Exit 1 when any difference is found, so a script can tell an outdated database from a current
// one.
int Verificar(const DbSettings& s)
{
    Connection conn(s);
    const QVector<estrutura::Diferenca> diferencas = estrutura::Compara(conn);
    if (diferencas.isEmpty()) {
        Diz(QStringLiteral("O banco de dados %1 tem tudo o que esta versão precisa.").arg(s.name));
        return 0;
    }
    Diz(QStringLiteral("O banco de dados %1 difere do que esta versão precisa:").arg(s.name));
    for (const estrutura::Diferenca& d : diferencas) Diz(QStringLiteral("  - ") + d.texto);
    Diz(QStringLiteral("Rode: retaguarda-admin atualizar"));
    return 1;
}

// Trimmed and upper-cased, then mapped by name or digit to the stored code: " super " and "1" both
// give "1", VENDEDOR or 5 gives "5". Anything else is a usage error (exit 2).
QString Nivel(const QString& texto)
{
    const QString n = texto.trimmed().toUpper();
    if (n == QLatin1String("SUPER") || n == QLatin1String("1")) return QStringLiteral("1");
    if (n == QLatin1String("AUXILIAR") || n == QLatin1String("2")) return QStringLiteral("2");
    if (n == QLatin1String("VENDEDOR") || n == QLatin1String("5")) return QStringLiteral("5");
    throw ErroDeUso{QStringLiteral("Nível desconhecido: %1 (use SUPER, AUXILIAR ou VENDEDOR).").arg(texto)};
}

int Usuario(const DbSettings& s, const QStringList& args, const QCommandLineParser& parser,
            const QCommandLineOption& nome, const QCommandLineOption& login, const QCommandLineOption& nivel)
{
    // args[0] is "usuario"; value(1) is empty when no action follows.
    const QString acao = args.value(1);
    if (acao == QLatin1String("criar")) {
        // criar takes no further positional argument, and both --nome and --login must be
        // non-blank.
        if (args.size() != 2 || !parser.isSet(nome) || !parser.isSet(login) || parser.value(nome).trimmed().isEmpty() ||
            parser.value(login).trimmed().isEmpty())
            throw ErroDeUso{QStringLiteral("Informe o nome e o login: retaguarda-admin usuario criar --nome NOME --login LOGIN")};
        // Without --nivel the level is "5", VENDEDOR.
        const QString n = parser.isSet(nivel) ? Nivel(parser.value(nivel)) : QStringLiteral("5");
        // The password is asked, twice, only after the command line passed its checks, and before
        // any connection to the database; the prompt shows the login trimmed and upper-cased.
        const QString senha = Senha(QStringLiteral("Senha de %1: ").arg(parser.value(login).trimmed().toUpper()), true);
        if (senha.isEmpty()) throw Falhou{QStringLiteral("A senha não pode ser vazia.")};
        Connection conn(s);
        // CriaUsuario gets the name and login as given; the trimmed, upper-cased login is used
        // only in the messages.
        const int id = upgrades::CriaUsuario(conn, parser.value(nome), parser.value(login), senha, n);
        Diz(QStringLiteral("Usuário %1 criado (código %2).").arg(parser.value(login).trimmed().toUpper()).arg(id));
        return 0;
    }
    if (acao == QLatin1String("senha")) {
        // senha takes exactly the login as its third positional argument.
        if (args.size() != 3 || args[2].trimmed().isEmpty())
            throw ErroDeUso{QStringLiteral("Informe o login: retaguarda-admin usuario senha LOGIN")};
        const QString senha = Senha(QStringLiteral("Nova senha de %1: ").arg(args[2].trimmed().toUpper()), true);
        if (senha.isEmpty()) throw Falhou{QStringLiteral("A senha não pode ser vazia.")};
        Connection conn(s);
        upgrades::MudaSenha(conn, args[2], senha);
        Diz(QStringLiteral("Senha de %1 trocada.").arg(args[2].trimmed().toUpper()));
        return 0;
    }
    throw ErroDeUso{QStringLiteral("Use: retaguarda-admin usuario criar ... ou retaguarda-admin usuario senha LOGIN")};
}

} // namespace

int main(int argc, char** argv)
{
    PreparaConsole();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("retaguarda-admin"));
    QCommandLineParser parser;
    const QCommandLineOption admin(QStringLiteral("usuario-admin"), QStringLiteral("Conta do servidor."), QStringLiteral("CONTA"));
    const QCommandLineOption dados(QStringLiteral("dados"), QStringLiteral("Pasta dos scripts."), QStringLiteral("PASTA"));
    const QCommandLineOption nome(QStringLiteral("nome"), QStringLiteral("Nome do usuário."), QStringLiteral("NOME"));
    const QCommandLineOption login(QStringLiteral("login"), QStringLiteral("Login do usuário."), QStringLiteral("LOGIN"));
    const QCommandLineOption nivel(QStringLiteral("nivel"), QStringLiteral("Nível do usuário."), QStringLiteral("NIVEL"));
    // Returns the exit status when --help, --version or an unreadable command line ends the run
    // here.
    if (const std::optional<int> fim = LeLinhaDeComando(parser, {admin, dados, nome, login, nivel}, kUso)) return *fim;
    const QStringList args = parser.positionalArguments();
    const QString comando = args.value(0);
    try {
        if (comando == QLatin1String("usuario")) {
            if (args.size() < 2) throw ErroDeUso{QStringLiteral("Falta a ação: usuario criar ou usuario senha LOGIN.")};
            // Validates --nivel now, its result thrown away, so a wrong level exits with 2 before
            // the administrator's password is asked; Usuario converts it again later.
            if (args[1] == QLatin1String("criar") && parser.isSet(nivel)) Nivel(parser.value(nivel));  // before any password
        } else if (comando.isEmpty()) {
            throw ErroDeUso{QStringLiteral("Falta o comando.")};
        } else if (args.size() != 1) {
            throw ErroDeUso{QStringLiteral("Argumento a mais: %1.").arg(args[1])};
        }
        // The check is by command only, so these options pass for both usuario actions.
        if (comando != QLatin1String("usuario") && (parser.isSet(nome) || parser.isSet(login) || parser.isSet(nivel)))
            throw ErroDeUso{QStringLiteral("--nome, --login e --nivel são só de usuario criar.")};

        if (comando == QLatin1String("criar-banco")) {
            // The folder is checked before Configuracao, so a missing schema.sql is reported
            // before any password is asked.
            const QString pasta = PastaDosDados(parser, dados);
            return CriarBanco(Configuracao(parser, admin), pasta);
        }
        if (comando == QLatin1String("atualizar")) {
            const QString pasta = PastaDosDados(parser, dados);
            return Atualizar(Configuracao(parser, admin), pasta);
        }
        // verificar needs no scripts folder.
        if (comando == QLatin1String("verificar")) return Verificar(Configuracao(parser, admin));
        if (comando == QLatin1String("usuario")) return Usuario(Configuracao(parser, admin), args, parser, nome, login, nivel);
        throw ErroDeUso{QStringLiteral("Comando desconhecido: %1.").arg(comando)};
    } catch (const ErroDeUso& e) {
        return UsoErrado(e.texto);
    } catch (const Falhou& e) {
        return Falha(1, e.texto);
    } catch (const Refusal& e) {
        return Falha(1, e.message());
    } catch (const DbError& e) {
        return Falha(1, e.fullText());
    } catch (const std::exception& e) {
        return Falha(1, QString::fromLocal8Bit(e.what()));
    }
}
