// Closing a route: what the settlement expects per payment form, and the stored closings.
#include "settlement/calc/fechamento.h"
#include <QSqlQuery>
#include "core/numberformat.h"
#include "data/acoesauditoria.h"
#include "data/correcaodarota.h"
#include "settlement/calc/acerto.h"
#include "settlement/calc/valores.h"

namespace {

// The closing's columns of each form: Esperado<forma>, Conferido<forma>, Diferenca<forma>.
const char* const kColunasDasFormas[] = {"Dinheiro", "Cartao", "Pix", "Transferencia", "Deposito"};

// Builds a stored column name by joining the figure and the form's suffix, so Coluna("Esperado",
// 1) gives "EsperadoCartao"; `forma` must be 0 to 4 because the array is indexed unchecked.
QString Coluna(const char* figura, int forma)
{
    return QLatin1String(figura) + QLatin1String(kColunasDasFormas[forma]);
}

// Expense types paid from the seller's cash, and those that are cash deposited or handed in.
bool PagaComDinheiro(qint64 tipo) { return tipo == 0 || tipo == 1 || (tipo >= 5 && tipo <= 8); }
// An expense type outside both ranges, such as 9 or the -1 given to a NULL type, matches neither
// predicate and lands in the expense total only.
bool Deposito(qint64 tipo) { return tipo >= 2 && tipo <= 4; }

// Walks a fetched list's rows without moving it (its grid stays where the user left it).
template <typename Fn>
void CadaLinha(const DataSet& lista, const QString& campo1, const QString& campo2, Fn fn)
{
    // A list that is not open contributes no rows, so its sums stay at zero rather than failing.
    if (!lista.Active()) return;
    // Column indexes are looked up once and each row is read by position, which leaves the
    // dataset's cursor untouched.
    const int a = lista.FieldByName(campo1).Index(), b = lista.FieldByName(campo2).Index();
    for (int r = 0; r < lista.RecordCount(); ++r) fn(lista.ValueAt(r, a), lista.ValueAt(r, b));
}

ExactDecimal ExatoDe(const QVariant& v)
{
    // A NULL amount adds zero; any other value goes through a double before becoming exact.
    return v.isNull() ? ExactDecimal() : ExactDecimal::fromDouble(v.toDouble());
}

// A payment's form, or -1 when it is none of the five.
int FormaDe(const QVariant& codForma)
{
    // NULL, non-numeric text, negatives and codes of 5 or more all give -1, so "7" counts as no
    // form while "2" is form 2.
    if (codForma.isNull()) return -1;
    bool ok = false;
    const qint64 f = codForma.toLongLong(&ok);
    return ok && f >= 0 && f < kNumFormas ? int(f) : -1;
}

// Adds into the caller's totals without resetting them, which lets two lists accumulate into one
// shared `semForma`.
void SomaPorForma(const DataSet& lista, std::array<Money, kNumFormas>& porForma, Money& semForma)
{
    CadaLinha(lista, QStringLiteral("codForma"), QStringLiteral("prestouconta"),
              [&](const QVariant& forma, const QVariant& valor) {
                  const int f = FormaDe(forma);
                  // A row with no valid form goes to `semForma`, which no form's expected amount
                  // includes.
                  Money& soma = f < 0 ? semForma : porForma[f];
                  soma = addRounded(soma, ExatoDe(valor));
              });
}

QString Dinheiro(Money m) { return FormatMoney(QStringLiteral("##,##0.00"), m); }

// The closing the condition (ids as digits only) finds.
std::optional<Fechamento> LeFechamento(Connection& connection, const QString& condicao)
{
    // The condition is pasted after "where" as raw text, so callers build it from integers only.
    Query q(nullptr, &connection);
    q.SQL.Add(QStringLiteral("select * from fechamentos"));
    q.SQL.Add(QStringLiteral("where ") + condicao);
    q.Open();
    // No matching row means no closing.
    if (q.IsEmpty()) return std::nullopt;
    Fechamento f;
    f.id = q.FieldByName(QStringLiteral("id")).AsLargeInt();
    f.idRota = q.FieldByName(QStringLiteral("idRota")).AsInteger();
    f.dataHora = q.FieldByName(QStringLiteral("DataHora")).AsDateTime();
    f.idUsuario = q.FieldByName(QStringLiteral("idUsuario")).AsLargeInt();
    f.usuario = q.FieldByName(QStringLiteral("Usuario")).AsString();
    f.comissaoRetida = q.FieldByName(QStringLiteral("ComissaoRetida")).AsInteger() != 0;
    f.comissao = Monetario(q.FieldByName(QStringLiteral("Comissao")));
    f.despesasDinheiro = Monetario(q.FieldByName(QStringLiteral("DespesasDinheiro")));
    f.depositos = Monetario(q.FieldByName(QStringLiteral("Depositos")));
    for (int i = 0; i < kNumFormas; ++i) {
        f.esperado[i] = Monetario(q.FieldByName(Coluna("Esperado", i)));
        f.conferido[i] = Monetario(q.FieldByName(Coluna("Conferido", i)));
    }
    f.observacao = q.FieldByName(QStringLiteral("Observacao")).AsString();
    // ReabreRota sets Atual to NULL, so only nullness is tested here, not the stored value.
    f.atual = !q.FieldByName(QStringLiteral("Atual")).IsNull();
    f.reabertoEm = q.FieldByName(QStringLiteral("ReabertoEm")).AsDateTime();
    f.reabertoPor = q.FieldByName(QStringLiteral("UsuarioReabriu")).AsString();
    return f;
}

qint64 UltimoId(Connection& connection)
{
    // LAST_INSERT_ID belongs to the connection's session, so this must run on the same connection
    // right after the insert; it gives 0 when no row comes back.
    QSqlQuery q = connection.run(QStringLiteral("SELECT LAST_INSERT_ID()"), {});
    return q.next() ? q.value(0).toLongLong() : 0;
}

} // namespace

// Only DINHEIRO is reduced. With 1000 received in cash, 150 of cash expenses, 200 deposited and 90
// of commission withheld: 1000 - 350 - 90 = 560. Without withholding it is 650. The result can go
// below zero.
Money EsperadoDaRota::Esperado(int forma, bool comissaoRetida) const
{
    Money m = Recebido(forma);
    if (forma == 0) {
        m -= despesasDinheiro + depositos;
        if (comissaoRetida) m -= Comissao();
    }
    return m;
}

EsperadoDaRota CalculaEsperado(Acerto& acerto)
{
    EsperadoDaRota e;
    // Both payment lists add their form-less rows into the same `semForma`.
    SomaPorForma(acerto.qryCobrancas, e.cobrancas, e.semForma);
    SomaPorForma(acerto.qryAvista, e.avista, e.semForma);
    CadaLinha(acerto.qryDespesas, QStringLiteral("tipoLanc"), QStringLiteral("valor"),
              [&](const QVariant& tipo, const QVariant& valor) {
                  // A NULL type becomes -1, which routes it to `despesasSemTipo`.
                  const qint64 t = tipo.isNull() ? -1 : tipo.toLongLong();
                  Money& soma = PagaComDinheiro(t) ? e.despesasDinheiro : Deposito(t) ? e.depositos : e.despesasSemTipo;
                  soma = addRounded(soma, ExatoDe(valor));
              });
    e.comissaoVendas = acerto.ValorComissao;
    // a cash sale of a card whose route is this one is this route's sale, lines or none: its
    // commission, if any, is in ValorComissao already
    const int rota = acerto.RotaPesquisada();
    // A second pass over the cash-sale list adds commission only for cards that ValorComissao does
    // not already cover.
    CadaLinha(acerto.qryAvista, QStringLiteral("rotaDaFicha"), QStringLiteral("prestouconta"),
              [&](const QVariant& rotaDaFicha, const QVariant& valor) {
                  // A NULL card route counts as another route, so that row does earn the 30 %.
                  if (!rotaDaFicha.isNull() && rotaDaFicha.toLongLong() == rota) return;
                  // Adds three tenths of the payment, so a payment of 250 adds 75.
                  e.comissaoAvista = addRounded(e.comissaoAvista, ExatoDe(valor) * ExactDecimal::fromInteger(3, -1));
              });
    e.devolucoes = acerto.ValorDevolucoes;
    return e;
}

std::optional<EsperadoDaRota> EsperadoAgora(Connection& connection, int idRota)
{
    // The calls must run in this order: the route list opens, the route is selected from it, the
    // search runs, and only then are the lists read.
    Acerto acerto(&connection);
    acerto.AbrirRotas();
    if (!acerto.SelecionaRota(idRota)) return std::nullopt;
    acerto.Pesquisar();
    return CalculaEsperado(acerto);
}

QString QuemDeveODinheiro(Money dinheiroEsperado)
{
    // A negative amount is shown as its absolute value owed by the company. For example, -35.5
    // shows 35.50 owed to the seller. Zero reads as the seller owing nothing.
    return dinheiroEsperado < Money()
               ? QStringLiteral("A EMPRESA DEVE AO VENDEDOR R$ %1").arg(Dinheiro(-dinheiroEsperado))
               : QStringLiteral("O VENDEDOR DEVE ENTREGAR R$ %1").arg(Dinheiro(dinheiroEsperado));
}

Money Fechamento::TotalEsperado() const
{
    Money t;
    for (Money m : esperado) t += m;
    return t;
}

Money Fechamento::TotalConferido() const
{
    Money t;
    for (Money m : conferido) t += m;
    return t;
}

// Reverses the cash deductions of EsperadoDaRota::Esperado. For example, 560 + 150 + 200 + 90
// withheld gives back the 1000 received. The commission is added back only when it was withheld.
Money Fechamento::DinheiroRecebido() const
{
    return esperado[0] + despesasDinheiro + depositos + (comissaoRetida ? comissao : Money());
}

// The commission is stored whether or not it is withheld. id, idRota, user and time are left at
// their defaults.
Fechamento MontaFechamento(const EsperadoDaRota& e, bool comissaoRetida, const std::array<Money, kNumFormas>& conferido,
                           const QString& observacao)
{
    Fechamento f;
    f.comissaoRetida = comissaoRetida;
    f.comissao = e.Comissao();
    f.despesasDinheiro = e.despesasDinheiro;
    f.depositos = e.depositos;
    for (int i = 0; i < kNumFormas; ++i) f.esperado[i] = e.Esperado(i, comissaoRetida);
    f.conferido = conferido;
    f.observacao = observacao;
    return f;
}

std::optional<Fechamento> FechamentoAtual(Connection& connection, int idRota)
{
    // Atual=1 marks the one current closing of a route.
    return LeFechamento(connection, QStringLiteral("idRota=%1 and Atual=1").arg(idRota));
}

std::optional<Fechamento> FechamentoPorId(Connection& connection, qint64 id)
{
    return LeFechamento(connection, QStringLiteral("id=%1").arg(id));
}

void AbreHistorico(Query& historico, int idRota)
{
    // Each history total is the SQL sum of the five per-form columns.
    QStringList esperado, conferido, diferenca;
    for (int i = 0; i < kNumFormas; ++i) {
        esperado << Coluna("Esperado", i);
        conferido << Coluna("Conferido", i);
        diferenca << Coluna("Diferenca", i);
    }
    // The query is closed and its text cleared so it can be reused for another route.
    historico.Close();
    historico.SQL.Clear();
    historico.SQL.Add(QStringLiteral("select id, DataHora, Usuario"));
    historico.SQL.Add(QStringLiteral(",") + esperado.join(QLatin1Char('+')) + QStringLiteral(" Esperado"));
    historico.SQL.Add(QStringLiteral(",") + conferido.join(QLatin1Char('+')) + QStringLiteral(" Conferido"));
    historico.SQL.Add(QStringLiteral(",") + diferenca.join(QLatin1Char('+')) + QStringLiteral(" Diferenca"));
    historico.SQL.Add(QStringLiteral(",ReabertoEm, UsuarioReabriu"));
    // Atual is NULL after a reopening, so any row that is not 1 shows as 'REABERTO'.
    historico.SQL.Add(QStringLiteral(",case when Atual=1 then 'ATUAL' else 'REABERTO' end Situacao"));
    historico.SQL.Add(QStringLiteral("from fechamentos"));
    historico.SQL.Add(QStringLiteral("where idRota=") + QString::number(idRota));
    historico.SQL.Add(QStringLiteral("order by id desc"));
    historico.Open();
}

ResultadoFechamento FechaRota(Connection& connection, Fechamento fechamento, const EsperadoDaRota& visto,
                              const Auditor& audita)
{
    // the route's guard: no closing or correction of the route from another workstation between
    // the checks and the write. On a cluster, whose nodes do not share the lock, the route's shared
    // row and the unique key on the current closing stand behind it: the second of two at once is
    // refused at its commit, and tried again it finds the route closed.
    WriteGuard guarda = FechamentoDaRota(fechamento.idRota);
    guarda.acao = QStringLiteral("fechamento da rota %1").arg(fechamento.idRota);
    const ResultadoFechamento r = GuardedWrite(connection, guarda, [&]() -> ResultadoFechamento {
        Fechamento f = fechamento;
        // If the route is already closed, nothing is written and the caller gets that current
        // closing back, with `mudou` false.
        if (std::optional<Fechamento> atual = FechamentoAtual(connection, f.idRota)) return {false, false, *atual};
        // what is stored is what the office counted against: the route as it is now
        if (EsperadoAgora(connection, f.idRota) != visto) return {false, true, f};

        Query ins(nullptr, &connection);
        ins.SQL.Add(QStringLiteral("insert into fechamentos set"));
        ins.SQL.Add(QStringLiteral("idRota=:idRota, DataHora=NOW(), idUsuario=:idUsuario, Usuario=:Usuario"));
        ins.SQL.Add(QStringLiteral(",ComissaoRetida=:ComissaoRetida, Comissao=:Comissao"));
        ins.SQL.Add(QStringLiteral(",DespesasDinheiro=:DespesasDinheiro, Depositos=:Depositos"));
        // Writes fifteen columns: Esperado, Conferido and Diferenca for each of the five forms.
        for (int i = 0; i < kNumFormas; ++i)
            for (const char* figura : {"Esperado", "Conferido", "Diferenca"})
                ins.SQL.Add(QStringLiteral(",%1=:%1").arg(Coluna(figura, i)));
        ins.SQL.Add(QStringLiteral(",Observacao=:Observacao, Atual=1"));
        // amounts as exact decimal text
        const auto valor = [&ins](const QString& nome, Money m) { ins.ParamByName(nome).SetAsString(m.toDecimalString()); };
        ins.ParamByName(QStringLiteral("idRota")).SetAsInteger(f.idRota);
        ins.ParamByName(QStringLiteral("idUsuario")).SetAsInteger(f.idUsuario);
        ins.ParamByName(QStringLiteral("Usuario")).SetAsString(f.usuario);
        ins.ParamByName(QStringLiteral("ComissaoRetida")).SetAsInteger(f.comissaoRetida ? 1 : 0);
        valor(QStringLiteral("Comissao"), f.comissao);
        valor(QStringLiteral("DespesasDinheiro"), f.despesasDinheiro);
        valor(QStringLiteral("Depositos"), f.depositos);
        for (int i = 0; i < kNumFormas; ++i) {
            valor(Coluna("Esperado", i), f.esperado[i]);
            valor(Coluna("Conferido", i), f.conferido[i]);
            valor(Coluna("Diferenca", i), f.Diferenca(i));
        }
        ins.ParamByName(QStringLiteral("Observacao")).SetAsString(f.observacao);
        ins.ExecSQL();
        // This must follow ExecSQL on this connection, before any other insert, so that it picks
        // up this row's id.
        f.id = UltimoId(connection);

        // The audit row is written inside the same guarded write, with no old value and the
        // summary as the new one.
        audita(connection, {acao::RotaFechada, QStringLiteral("fechamentos"), f.id, f.idRota, {}, ResumoDoFechamento(f)});
        return {true, false, f};
    });
    if (!r.gravado) return r;
    // as stored: with the server's time
    const std::optional<Fechamento> gravado = FechamentoPorId(connection, r.fechamento.id);
    return {true, false, gravado ? *gravado : r.fechamento};
}

bool ReabreRota(Connection& connection, const Fechamento& f, qint64 idUsuario, const QString& usuario,
                const Auditor& audita)
{
    WriteGuard guarda = FechamentoDaRota(f.idRota);
    guarda.acao = QStringLiteral("reabertura do fechamento %1 da rota %2").arg(f.id).arg(f.idRota);
    return GuardedWrite(connection, guarda, [&] {
        Query up(nullptr, &connection);
        up.SQL.Add(QStringLiteral("update fechamentos set Atual=NULL, ReabertoEm=NOW()"));
        up.SQL.Add(QStringLiteral(",idUsuarioReabriu=:idUsuario, UsuarioReabriu=:Usuario"));
        // Requiring Atual=1 makes the update a no-op when another workstation has already reopened
        // this closing.
        up.SQL.Add(QStringLiteral("where id=") + QString::number(f.id) + QStringLiteral(" and Atual=1"));
        up.ParamByName(QStringLiteral("idUsuario")).SetAsInteger(idUsuario);
        up.ParamByName(QStringLiteral("Usuario")).SetAsString(usuario);
        up.ExecSQL();
        if (up.RowsAffected() != 1) return false;  // reopened meanwhile: nothing to take back

        // The audit records the closing's summary as the old value and "REABERTO" as the new one.
        audita(connection, {acao::RotaReaberta, QStringLiteral("fechamentos"), f.id, f.idRota, ResumoDoFechamento(f),
                            QStringLiteral("REABERTO")});
        return true;
    });
}

// Lists each of the five forms with its expected and counted amounts, then the commission and
// whether it was withheld, then the observation only when there is one. The parts are joined with
// "; ".
QString ResumoDoFechamento(const Fechamento& f)
{
    QStringList partes;
    for (int i = 0; i < kNumFormas; ++i)
        partes << QStringLiteral("%1 esperado=%2 conferido=%3")
                      .arg(NomeDaForma(i), Dinheiro(f.esperado[i]), Dinheiro(f.conferido[i]));
    partes << QStringLiteral("COMISSAO=%1 %2").arg(Dinheiro(f.comissao),
                                                   f.comissaoRetida ? QStringLiteral("RETIDA") : QStringLiteral("A PAGAR"));
    if (!f.observacao.isEmpty()) partes << QStringLiteral("OBS=") + f.observacao;
    return partes.join(QStringLiteral("; "));
}
