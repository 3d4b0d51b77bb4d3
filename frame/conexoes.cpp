/*
 * Lists each seller with their latest mobile connection and classifies how long ago that was.
 * LinhasDasConexoes writes the query, and LerConexoes runs it on the given connection and copies
 * each row into a Conexao, leaving the date and time invalid where the log has none.
 * RecenciaDaConexao and TextoDaRecencia turn a last date and today's date into a class and a
 * label.
 */
#include "frame/conexoes.h"
#include "data/query.h"

void LinhasDasConexoes(SqlText& sql)
{
    sql.Add(QStringLiteral("select usuarios.id, usuarios.nome,"));
    sql.Add(QStringLiteral(" logconexao.dtConexao, logconexao.hrConexao, logconexao.versao"));
    sql.Add(QStringLiteral(" from usuarios"));
    // Joining the distinct route references keeps only users that appear in rotas, and lists each
    // of them once.
    sql.Add(QStringLiteral(" inner join (select distinct rotas.idRef from rotas) vendedores on vendedores.idRef = usuarios.id"));
    // A left join, so a seller with no log row still appears, with null log columns.
    sql.Add(QStringLiteral(" left join logconexao on logconexao.id ="));
    sql.Add(QStringLiteral("  (select ultima.id from logconexao ultima where ultima.idRef = usuarios.id"));
    sql.Add(QStringLiteral("   order by ultima.id desc limit 1)"));
    sql.Add(QStringLiteral(" where usuarios.id<>1"));
    sql.Add(QStringLiteral(" order by usuarios.nome, usuarios.id"));
}

QVector<Conexao> LerConexoes(Connection& connection)
{
    Query q(nullptr, &connection);
    LinhasDasConexoes(q.SQL);
    q.Open();
    const Field& id = q.FieldByName(QStringLiteral("id"));
    const Field& nome = q.FieldByName(QStringLiteral("nome"));
    const Field& dt = q.FieldByName(QStringLiteral("dtConexao"));
    const Field& hr = q.FieldByName(QStringLiteral("hrConexao"));
    const Field& versao = q.FieldByName(QStringLiteral("versao"));
    QVector<Conexao> list;
    list.reserve(q.RecordCount());
    for (q.First(); !q.Eof(); q.Next()) {
        Conexao c;
        c.id = id.AsInteger();
        c.nome = nome.AsString();
        if (!dt.IsNull()) c.dtConexao = dt.AsDate();
        if (!hr.IsNull()) c.hrConexao = hr.AsTime();
        c.versao = versao.AsString();
        list << c;
    }
    return list;
}

Recencia RecenciaDaConexao(const QDate& ultima, const QDate& hoje)
{
    if (!ultima.isValid()) return Recencia::Nunca;
    const qint64 dias = ultima.daysTo(hoje);
    // A last date after today also lands here: two days ahead gives -2, which counts as today.
    if (dias <= 0) return Recencia::Hoje;
    return dias <= 3 ? Recencia::Recente : Recencia::Antiga;
}

QString TextoDaRecencia(const QDate& ultima, const QDate& hoje)
{
    if (!ultima.isValid()) return QStringLiteral("nunca");
    const qint64 dias = ultima.daysTo(hoje);
    if (dias <= 0) return QStringLiteral("hoje");
    return dias == 1 ? QStringLiteral("1 dia") : QStringLiteral("%1 dias").arg(dias);
}
