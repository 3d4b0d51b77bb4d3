#include "frame/conexoes.h"
#include "data/query.h"

QVector<Conexao> LerConexoes(Connection& connection)
{
    Query qryEu(nullptr, &connection);
    qryEu.SQL.Add(QStringLiteral("select  usuarios.id, usuarios.nome from usuarios, rotas"));
    qryEu.SQL.Add(QStringLiteral("where usuarios.id = rotas.idRef"));
    qryEu.SQL.Add(QStringLiteral("and usuarios.id<>1"));
    qryEu.SQL.Add(QStringLiteral("group by usuarios.id"));
    qryEu.SQL.Add(QStringLiteral("order by usuarios.nome"));
    qryEu.Open();

    Query qryRotina(nullptr, &connection);
    qryRotina.SQL.Add(QStringLiteral("select dtConexao, hrConexao, versao"));
    qryRotina.SQL.Add(QStringLiteral(" from logconexao"));
    qryRotina.SQL.Add(QStringLiteral(" where logconexao.idRef = :idRef"));
    qryRotina.SQL.Add(QStringLiteral(" order by logconexao.id desc"));
    qryRotina.SQL.Add(QStringLiteral(" limit 1"));

    QVector<Conexao> list;
    for (qryEu.First(); !qryEu.Eof(); qryEu.Next()) {
        Conexao c;
        c.id = qryEu.FieldByName(QStringLiteral("id")).AsInteger();
        c.nome = qryEu.FieldByName(QStringLiteral("nome")).AsString();
        qryRotina.Close();
        qryRotina.ParamByName(QStringLiteral("idRef")).SetAsString(QString::number(c.id));
        qryRotina.Open();
        if (!qryRotina.IsEmpty()) {
            c.dtConexao = qryRotina.FieldByName(QStringLiteral("dtConexao")).AsDate();
            c.hrConexao = qryRotina.FieldByName(QStringLiteral("hrConexao")).AsTime();
            c.versao = qryRotina.FieldByName(QStringLiteral("versao")).AsString();
        }
        list << c;
    }
    return list;
}
