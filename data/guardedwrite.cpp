#include "data/guardedwrite.h"
#include <QCryptographicHash>
#include <QHash>
#include <QPointer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include "data/servererrors.h"

namespace guarded {

unsigned PauseBefore(int next) { return unsigned(40 * (next - 1) * (next - 1)); }

bool Retried(const DbError& error, const WriteGuard& guard)
{
    // a lost connection took the session's transaction with it, or left its COMMIT's outcome
    // unknown: only the look-up may tell, a try again could write it twice
    if (error.connectionLost() || error.outcomeUnknown()) return false;
    // made already: run again it would only meet its key again
    if (dynamic_cast<const JaFeita*>(&error)) return false;
    const int code = error.code();
    return code == servererror::kDeadlock || code == servererror::kLockWaitTimeout ||
           std::find(guard.conflicts.begin(), guard.conflicts.end(), code) != guard.conflicts.end();
}

namespace {

Sleeper& CurrentSleeper()
{
    static Sleeper sleeper;
    return sleeper;
}

// The keys of the guarded writes open on each connection, innermost last ("" for none): a
// connection belongs to one thread.
QHash<const Connection*, QStringList>& OpenWrites()
{
    thread_local QHash<const Connection*, QStringList> open;
    return open;
}

} // namespace

bool Open(const Connection& connection) { return OpenWrites().contains(&connection); }

bool Holds(const Connection& connection, const QString& key)
{
    return OpenWrites().value(&connection).contains(key);
}

Sleeper SetSleeper(Sleeper sleeper)
{
    Sleeper previous = std::move(CurrentSleeper());
    CurrentSleeper() = std::move(sleeper);
    return previous;
}

void Sleep(unsigned ms)
{
    if (CurrentSleeper()) CurrentSleeper()(ms);
    else QThread::msleep(ms);
}

namespace {

// Writes the row `key` of the table `travas` in the transaction just opened. Each server of a
// cluster has its own named locks, so two workstations on two servers can both hold "one" lock;
// two transactions that write one row, though, conflict at commit on any cluster (1213), so the
// one that loses runs again and its check sees what the other wrote. A database without the
// table (not yet upgraded) is passed over: the named lock guards a single server, and the program
// says at start that an upgrade is due.
void WriteSharedRow(Connection& connection, const QString& key)
{
    try {
        connection.run(QStringLiteral("INSERT INTO travas (nome, vez) VALUES (?, 1) ON DUPLICATE KEY UPDATE vez = vez + 1"),
                       {NomeDaTrava(key)});
    } catch (const DbError& e) {
        if (e.code() != servererror::kNoSuchTable || e.connectionLost()) throw;
    }
}

} // namespace

Try::Try(Connection& connection, const WriteGuard& guard, const Operacao* operacao)
    : connection_(connection),
      lock_(guard.key.isEmpty() ? std::nullopt
                                : std::make_optional<NamedLock>(connection, NomeDaTrava(guard.key), guard.lockWait)),
      transaction_(connection)
{
    if (!guard.key.isEmpty()) WriteSharedRow(connection, guard.key);
    // before the check: a repeat of a write made is told so, not refused for what the write did
    if (operacao) operacao->Escreve(connection);
    if (guard.check) guard.check(connection);
    OpenWrites()[&connection_].append(guard.key);
}

Try::~Try()
{
    QHash<const Connection*, QStringList>& open = OpenWrites();
    QStringList& keys = open[&connection_];
    if (!keys.isEmpty()) keys.removeLast();
    if (keys.isEmpty()) open.remove(&connection_);
}

QString NovaChave()
{
    quint64 partes[2];
    QRandomGenerator::system()->fillRange(partes);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(partes), sizeof partes).toHex());
}

QString NomeDaTrava(const QString& key)
{
    constexpr int kCabe = 48;
    if (key.size() <= kCabe) return key;
    const QString prefixo = key.section(QLatin1Char('.'), 0, 1);
    const QByteArray resumo = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return prefixo.left(kCabe - 33) + QLatin1Char(':') + QString::fromLatin1(resumo);
}

namespace {

QString& Usuario()
{
    static QString usuario;
    return usuario;
}

// The user's action under way on this thread: the outermost one.
struct AcaoAtual {
    const QObject* dono = nullptr;
    std::function<QString()> identidade;
    int profundidade = 0;
};
thread_local AcaoAtual g_acao;

// The keys kept for a repeat, by screen and then by what tells the action apart.
QHash<const QObject*, QHash<QString, QString>>& Pendentes()
{
    static QHash<const QObject*, QHash<QString, QString>> pendentes;
    return pendentes;
}

// What a write stores of its action: the column's width.
QString Cabe(const QString& texto, int largura = 250) { return texto.left(largura); }

} // namespace

void DefineUsuario(const QString& usuario) { Usuario() = usuario; }

Acao::Acao(const QObject* dono, std::function<QString()> identidade)
{
    if (g_acao.profundidade++ > 0) return;
    g_acao.dono = dono;
    g_acao.identidade = std::move(identidade);
}

Acao::~Acao()
{
    if (--g_acao.profundidade > 0) return;
    g_acao = AcaoAtual{};
}

void EsqueceChave(const QString& chave)
{
    for (auto& porAcao : Pendentes())
        for (auto i = porAcao.begin(); i != porAcao.end();)
            i = i.value() == chave ? porAcao.erase(i) : std::next(i);
}

Operacao::Operacao(const WriteGuard& guard, const DataSet* typed) : acao_(guard.acao)
{
    if (g_acao.dono && g_acao.identidade) {
        dono_ = g_acao.dono;
        identidade_ = g_acao.identidade() + QLatin1Char('\x1f') + guard.key + QLatin1Char('\x1f') + guard.acao;
        if (typed)
            for (const auto& [campo, valor] : typed->TypedRow().values)
                identidade_ += QLatin1Char('\x1f') + QString::number(campo) + QLatin1Char('=') + valor.toString();
        chave_ = Pendentes().value(dono_).value(identidade_);
    }
    if (chave_.isEmpty()) chave_ = NovaChave();
}

void Operacao::Escreve(Connection& connection) const
{
    try {
        connection.run(QStringLiteral("INSERT INTO operacoes (chave, usuario, feitaEm, acao) VALUES (?, ?, NOW(), ?)"),
                       {chave_, Usuario().isEmpty() ? QVariant() : QVariant(Cabe(Usuario())),
                        acao_.isEmpty() ? QVariant() : QVariant(Cabe(acao_))});
    } catch (const DbError& e) {
        if (e.code() == servererror::kDuplicateKey && !e.connectionLost()) {
            // the transaction is taken back whole by the one who catches this; the stored row is
            // read first, in it: the key's row is committed, so any snapshot holds it
            QVariant registro;
            QSqlQuery q = connection.run(QStringLiteral("SELECT registro FROM operacoes WHERE chave = ?"), {chave_});
            if (q.next()) registro = q.value(0);
            throw JaFeita(chave_, registro);
        }
        // a database not yet upgraded: the write goes as before, without a key (the program says
        // at start that an upgrade is due)
        if (e.code() == servererror::kNoSuchTable && !e.connectionLost()) return;
        throw;
    }
    if (Transaction* t = Transaction::OpenOn(connection))
        t->FindBy({acao_.isEmpty() ? QStringLiteral("gravação") : acao_,
                   QStringLiteral("SELECT registro FROM operacoes WHERE chave = ?"), {chave_}});
}

void Operacao::Registro(Connection& connection, const DataSet* typed) const
{
    const Field* campo = typed ? typed->FindField(QStringLiteral("id")) : nullptr;
    const QVariant id = campo && typed->Active() && !typed->IsEmpty() ? campo->Value() : QVariant();
    if (id.isNull()) return;
    try {
        connection.run(QStringLiteral("UPDATE operacoes SET registro = ? WHERE chave = ?"), {id, chave_});
    } catch (const DbError& e) {
        if (e.code() != servererror::kNoSuchTable || e.connectionLost()) throw;
    }
}

void Operacao::Feita()
{
    if (!dono_) return;
    auto porDono = Pendentes().find(dono_);
    if (porDono != Pendentes().end()) porDono->remove(identidade_);
}

void Operacao::Incerta()
{
    if (!dono_) return;
    QHash<QString, QString>& porDono = Pendentes()[dono_];
    if (porDono.isEmpty())
        QObject::connect(dono_, &QObject::destroyed, [dono = dono_] { Pendentes().remove(dono); });
    porDono.insert(identidade_, chave_);
}

} // namespace guarded
