/*
 * Defines each audit action's text once, lists them all for the audit filter, and reads a row's
 * stored values back as an audit summary. ResumoGravado selects the named columns of row id from
 * tabela and hands the query to ResumoRegistro, which writes the CAMPO=valor pairs.
 */
#include "data/acoesauditoria.h"
#include "data/auditoria.h"
#include "data/query.h"

namespace acao {
const QString FichaIncluida = QStringLiteral("FICHA INCLUIDA");
const QString FichaAbertaParaCorrecao = QStringLiteral("FICHA ABERTA PARA CORRECAO");
const QString FichaAlterada = QStringLiteral("FICHA ALTERADA");
const QString FichaExcluida = QStringLiteral("FICHA EXCLUIDA");
const QString ItemIncluido = QStringLiteral("ITEM INCLUIDO NA FICHA");
const QString ItemAlterado = QStringLiteral("ITEM DA FICHA ALTERADO");
const QString ItemExcluido = QStringLiteral("ITEM EXCLUIDO DA FICHA");
const QString DuplicadoRetirado = QStringLiteral("DUPLICADO RETIRADO");
const QString DevolucaoExcluida = QStringLiteral("DEVOLUCAO EXCLUIDA");
const QString DespesaIncluida = QStringLiteral("DESPESA INCLUIDA");
const QString DespesaExcluida = QStringLiteral("DESPESA EXCLUIDA");
const QString KitCarregado = QStringLiteral("KIT CARREGADO");
const QString KitRetirado = QStringLiteral("KIT RETIRADO");
const QString EstoqueIncluido = QStringLiteral("ESTOQUE INCLUIDO");
const QString EstoqueExcluido = QStringLiteral("ESTOQUE EXCLUIDO");
const QString RotaFechada = QStringLiteral("ROTA FECHADA");
const QString RotaReaberta = QStringLiteral("ROTA REABERTA");
}  // namespace acao

const QStringList& AcoesAuditoria()
{
    // Built at the first call; a kind added to acao must also be added here, or AcoesAuditoria
    // will not return it.
    static const QStringList todas = {
        acao::FichaIncluida,   acao::FichaAbertaParaCorrecao, acao::FichaAlterada,   acao::FichaExcluida,
        acao::ItemIncluido,    acao::ItemAlterado,            acao::ItemExcluido,    acao::DuplicadoRetirado,
        acao::DevolucaoExcluida, acao::DespesaIncluida,       acao::DespesaExcluida, acao::KitCarregado,
        acao::KitRetirado,     acao::EstoqueIncluido,         acao::EstoqueExcluido, acao::RotaFechada,
        acao::RotaReaberta,
    };
    return todas;
}

QString ResumoGravado(Connection& connection, const QString& tabela, qint64 id, const QStringList& campos)
{
    QStringList colunas;
    // Names cannot be bound as parameters, so the table and columns go into the text, each in
    // backticks.
    for (const QString& c : campos) colunas << QLatin1Char('`') + c + QLatin1Char('`');
    Query q(nullptr, &connection);
    q.SQL.Add(QStringLiteral("select ") + colunas.join(QLatin1Char(',')) + QStringLiteral(" from `") + tabela +
              QLatin1Char('`'));
    // The id is a number, so it is written as its digits.
    q.SQL.Add(QStringLiteral("where id=") + QString::number(id));
    q.Open();
    // When no row has that id the result is empty text; otherwise it is the summary of the query's
    // current row.
    return q.IsEmpty() ? QString() : ResumoRegistro(q, campos);
}
