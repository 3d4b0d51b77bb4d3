// Expenses of the route: the list, the summary by type and the total.
#include <QRegularExpression>
#include "data/acoesauditoria.h"
#include "data/refusal.h"
#include "data/correcaodarota.h"
#include "data/settings.h"
#include "settlement/calc/acerto.h"
#include "settlement/calc/valores.h"

namespace {

// The summary's names; the list names code 3 "DEPÓSITO DE CLIENTES".
const char* const kTipos[] = {"ALIMENTAÇÃO", "COMBUTÍVEL", "DEPÓSITO", "DEPÓSITO DE CLIENTE", "DINHEIRO",
                              "HOSPEDAGEM", "VALE DO VENDEDOR", "VALE DO AJUDANTE", "OUTROS"};
// Must match the number of entries in kTipos, whose index is the tipoLanc code.
constexpr int kNumTipos = 9;

// What the audit keeps of an expense.
const QStringList kCamposAuditados = {QStringLiteral("valor"), QStringLiteral("tipoLanc"), QStringLiteral("dtPagamento"),
                                      QStringLiteral("Detalhes")};

} // namespace

void Acerto::PreparaDespesas()
{
    // Nine rows, one per expense type, created by ResumoDasDespesas and summed by
    // AtualizaDespesas.
    memDespesas.AddField(QStringLiteral("codDespesa"), FieldKind::Integer);
    memDespesas.AddField(QStringLiteral("despesa"), FieldKind::String, 50);
    memDespesas.AddField(QStringLiteral("valor"), FieldKind::Float);

    qryDespesas.SQL.Add(QStringLiteral("select id,dtPagamento,valor,Detalhes, tipoLanc, idRef,"));
    // There is no ELSE, so a tipoLanc outside 0 to 8 gives a NULL Detalha.
    qryDespesas.SQL.Add(QStringLiteral("case tipoLanc "));
    qryDespesas.SQL.Add(QStringLiteral("when 0 then 'ALIMENTAÇÃO'"));
    qryDespesas.SQL.Add(QStringLiteral("when 1 then 'COMBUTÍVEL'"));
    qryDespesas.SQL.Add(QStringLiteral("when 2 then 'DEPÓSITO'"));
    qryDespesas.SQL.Add(QStringLiteral("when 3 then 'DEPÓSITO DE CLIENTES'"));
    qryDespesas.SQL.Add(QStringLiteral("when 4 then 'DINHEIRO'"));
    qryDespesas.SQL.Add(QStringLiteral("when 5 then 'HOSPEDAGEM'"));
    qryDespesas.SQL.Add(QStringLiteral("when 6 then 'VALE DO VENDEDOR'"));
    qryDespesas.SQL.Add(QStringLiteral("when 7 then 'VALE DO AJUDANTE'"));
    qryDespesas.SQL.Add(QStringLiteral("when 8 then 'OUTROS'"));
    qryDespesas.SQL.Add(QStringLiteral("END Detalha"));
    qryDespesas.SQL.Add(QStringLiteral("from despesas"));
    // :idRota is bound in AbrirDespesas; AtualizaDespesas reuses whatever route was bound last.
    qryDespesas.SQL.Add(QStringLiteral(" where idRota=:idRota"));
    qryDespesas.SQL.Add(QStringLiteral("order by dtPagamento, id;"));
}

// Rebuilds the nine type rows with value 0; it runs at the start of every AtualizaDespesas, so the
// sums never carry over between refreshes.
void Acerto::ResumoDasDespesas()
{
    ControlsFrozen congela(memDespesas);
    Esvazia(memDespesas);
    for (int i = 0; i < kNumTipos; ++i) {
        memDespesas.Append();
        memDespesas.FieldByName(QStringLiteral("codDespesa")).SetAsInteger(i);
        memDespesas.FieldByName(QStringLiteral("despesa")).SetAsString(QString::fromUtf8(kTipos[i]));
        memDespesas.FieldByName(QStringLiteral("valor")).SetAsFloat(0);
        memDespesas.Post();
    }
    memDespesas.First();
}

// The one place the list's route is rebound, from RotaPesquisada; it then recomputes the summary
// and total.
void Acerto::AbrirDespesas()
{
    qryDespesas.Close();
    qryDespesas.ParamByName(QStringLiteral("idRota")).SetAsString(QString::number(RotaPesquisada()));
    qryDespesas.Open();
    AtualizaDespesas();
}

// Recomputes the summary rows and VlDespesas from the rows currently in qryDespesas, refreshing
// the query if it is open and opening it otherwise.
void Acerto::AtualizaDespesas()
{
    ResumoDasDespesas();
    VlDespesas = Money();
    ControlsFrozen congela(qryDespesas);
    ControlsFrozen congelaResumo(memDespesas);
    if (qryDespesas.Active()) qryDespesas.Refresh();
    else qryDespesas.Open();
    const Field& tipo = qryDespesas.FieldByName(QStringLiteral("tipoLanc"));
    const Field& valor = qryDespesas.FieldByName(QStringLiteral("valor"));
    const auto linha = LinhaDaRota(QStringLiteral("Despesa"), qryDespesas, RotaPesquisada());
    Field& resumo = memDespesas.FieldByName(QStringLiteral("valor"));
    for (qryDespesas.First(); !qryDespesas.Eof(); qryDespesas.Next()) {
        // one the money type cannot hold stops here, before it reaches the summary
        const ExactDecimal exato = Exato(valor);
        ConfereAlcance(exato, linha);
        // the summary row adds as floating point; the total is a money figure
        if (!tipo.IsNull() && memDespesas.Locate(QStringLiteral("codDespesa"), tipo.AsLargeInt())) {
            memDespesas.Edit();
            resumo.SetAsFloat(resumo.AsFloat() + valor.AsFloat());
            memDespesas.Post();
        }
        VlDespesas = SomaDaLinha(VlDespesas, exato, linha);
    }
    // Both cursors go back to their first rows for the grids.
    qryDespesas.First();
    memDespesas.First();
}

// Accepts digits with at most one comma or dot, or a leading separator: "12", "12,5", "12." and
// ",5" pass; "1.000,00", "-5", "1e3" and blanks fail, and so do zeros such as "0,00".
bool Acerto::ValorDespesaValido(const QString& valor)
{
    static const QRegularExpression numero(QStringLiteral("^([0-9]+([.,][0-9]*)?|[.,][0-9]+)$"));
    const QString texto = valor.trimmed();
    if (!numero.match(texto).hasMatch()) return false;
    // an expense of nothing is a box left as it was, not an expense
    return QString(texto).replace(QLatin1Char(','), QLatin1Char('.')).toDouble() != 0;
}

// Returns false without writing when there is no route or the text fails ValorDespesaValido;
// throws Refusal when the amount is above the entry ceiling.
bool Acerto::SalvarDespesa(const QString& valor, int tipoLanc, const QDate& dtPagamento, const QString& detalhes)
{
    const int rota = RotaPesquisada();
    if (rota <= 0 || !ValorDespesaValido(valor)) return false;
    // refused before anything is written: beyond one entry's ceiling, or beyond what money holds
    const Money teto = ValorMaximoLancamento();
    if (!DentroDoTeto(QString(valor).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), teto))
        throw Refusal(MensagemAcimaDoPermitido(teto));
    Query ins(nullptr, connection_);
    ins.SQL.Add(QStringLiteral("insert into despesas set "));
    ins.SQL.Add(QStringLiteral("valor=:valor"));
    ins.SQL.Add(QStringLiteral(",tipoLanc=:tipoLanc"));
    ins.SQL.Add(QStringLiteral(",dtPagamento=:dtPagamento"));
    ins.SQL.Add(QStringLiteral(",Detalhes=:Detalhes"));
    ins.SQL.Add(QStringLiteral(",idRota=:idRota"));
    // Stored as text with a dot: "12,50" is sent as "12.50".
    ins.ParamByName(QStringLiteral("valor")).SetAsString(valor.trimmed().replace(QLatin1Char(','), QLatin1Char('.')));
    ins.ParamByName(QStringLiteral("tipoLanc")).SetAsInteger(tipoLanc);
    ins.ParamByName(QStringLiteral("dtPagamento")).SetAsDate(dtPagamento);
    ins.ParamByName(QStringLiteral("Detalhes")).SetAsString(detalhes);
    ins.ParamByName(QStringLiteral("idRota")).SetAsString(QString::number(rota));
    try {
        // The insert, the read of the new id and the audit run together inside the guarded write;
        // last_insert_id is kept per connection, so it is read on connection_ right after the
        // insert.
        GuardedWrite(Conexao(), CorrecaoDaRota(rota, QStringLiteral("inclusão de despesa na rota %1").arg(rota)), [&] {
            ins.ExecSQL();
            Query novo(nullptr, connection_);
            novo.SQL.Add(QStringLiteral("select last_insert_id() id"));
            novo.Open();
            const qint64 id = novo.FieldByName(QStringLiteral("id")).AsLargeInt();
            // A new expense is audited with an empty before state and the stored fields as the
            // after state.
            Audita({acao::DespesaIncluida, QStringLiteral("despesas"), id, rota, {},
                    ResumoGravado(Conexao(), QStringLiteral("despesas"), id, kCamposAuditados)});
        });
    } catch (const JaFeita&) {
        AtualizaDespesas();  // the expense as stored by the first save
        throw;
    }
    AtualizaDespesas();
    return true;
}

// Deletes the expense under the list's cursor; false when the list is closed or empty.
bool Acerto::ExcluirDespesa()
{
    if (!qryDespesas.Active() || qryDespesas.IsEmpty()) return false;
    const qint64 id = qryDespesas.FieldByName(QStringLiteral("id")).AsLargeInt();
    const int rota = RotaPesquisada();  // the list's route
    GuardedWrite(Conexao(), CorrecaoDaRota(rota, QStringLiteral("exclusão da despesa %1").arg(id)), [&] {
        // The before state is read inside the guarded write, ahead of the delete, so the audit
        // records what was removed.
        const QString anterior = ResumoGravado(Conexao(), QStringLiteral("despesas"), id, kCamposAuditados);
        Query del(nullptr, connection_);
        del.SQL.Add(QStringLiteral("delete from despesas where id=") + QString::number(id));
        del.ExecSQL();
        // one deleted at another workstation meanwhile is no change of this one
        if (del.RowsAffected() > 0) {
            Audita({acao::DespesaExcluida, QStringLiteral("despesas"), id, rota, anterior, {}});
        }
    });
    // The list and totals are recomputed even when the row had already gone.
    AtualizaDespesas();
    return true;
}
