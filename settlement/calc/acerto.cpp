/*
 * Computes one route's settlement from the database. The constructor puts every query on the given
 * connection, attaches the exact card values to the three card lists, prepares each section and
 * starts empty through Limpar. Pesquisar loads the selected route in six steps, reporting progress
 * before each: sales, stock and returns, collections, expenses, the day lists and the value of
 * returns. A failed step empties everything and rethrows. rotaPesquisada_ and pesquisaFalhou_ hold
 * which route is loaded, and TemRota reads pesquisaFalhou_.
 */
#include "settlement/calc/acerto.h"
#include "data/datamodule.h"
#include "data/correcaodarota.h"
#include "settlement/calc/valores.h"

namespace {

// The total passed to OnProgresso; it matches the six Passo calls in Pesquisar.
constexpr int kPassos = 6;

} // namespace

Acerto::Acerto(Connection* connection)
    : qryLista(nullptr, connection), qryPedidos(nullptr, connection), qryRotaIn(nullptr, connection),
      qryCliDev(nullptr, connection), qItensDev(nullptr, connection), qryAvista(nullptr, connection),
      qryCobrancas(nullptr, connection), qryRepasses(nullptr, connection), qryNaoCobradas(nullptr, connection),
      qryDespesas(nullptr, connection), qryPed(nullptr, connection), qryCobDia(nullptr, connection),
      qryRepDia(nullptr, connection), connection_(connection)
{
    qryLista.SQL.Add(QStringLiteral("select  rotas.id AS cod, CONCAT(rotas.rota,' - ', usuarios.nome) as vendedor,rotas.idRef"));
    qryLista.SQL.Add(QStringLiteral(",usuarios.nome "));
    qryLista.SQL.Add(QStringLiteral("from rotas, usuarios "));
    qryLista.SQL.Add(QStringLiteral("where rotas.idRef = usuarios.id"));
    qryLista.SQL.Add(QStringLiteral("group by rotas.id"));
    qryLista.SQL.Add(QStringLiteral("order by cod desc"));

    // Factor 1: a card's valor1 is its exact value in full, against the 0.7 the uncollected list
    // below takes.
    ValoresExatosNaLista(qryPedidos, QStringLiteral("idPedido"), QStringLiteral("valor1"), fichasDaRota_,
                         ExactDecimal::fromInteger(1));
    ValoresExatosNaLista(qryPed, QStringLiteral("idPedido"), QStringLiteral("valor1"), fichasDoDia_,
                         ExactDecimal::fromInteger(1));
    // the uncollected cards are valued at 70 %; the list's `ficha` is the number read as a number,
    // `fichaTexto` the card number as stored
    qryNaoCobradas.AddCalculatedField(QStringLiteral("fichaTexto"), FieldKind::String, 100);
    ValoresExatosNaLista(qryNaoCobradas, QStringLiteral("id"), QStringLiteral("valor"), fichasDaRotaDaVenda_,
                         ExactDecimal::fromInteger(7, -1), QStringLiteral("fichaTexto"));

    // Limpar comes after the preparation, so a new object is in the same empty state a search
    // without a route leaves.
    PreparaEstoque();
    PreparaCobrancas();
    PreparaDespesas();
    PreparaDiario();
    Limpar();
}

// The given connection comes first, then DataModule1's. With neither it throws DbError rather than
// working on no database.
Connection& Acerto::Conexao()
{
    if (connection_) return *connection_;
    if (!DataModule1) throw DbError(QStringLiteral("Sem conexão com o banco de dados."));
    return DataModule1->UniConnection1;
}

void Acerto::Audita(const RegistroAuditoria& registro)
{
    // Without the screen's callback the row is written with user 0 and an empty name.
    if (Auditoria) Auditoria(Conexao(), registro);
    else RegistraAuditoria(Conexao(), registro, 0, QString());
}

void Acerto::AbrirRotas()
{
    qryLista.Open();
}

bool Acerto::SelecionaRota(int cod)
{
    // Opens the route list on first use, so a route can be chosen before AbrirRotas has been
    // called.
    if (!qryLista.Active()) AbrirRotas();
    return qryLista.Locate(QStringLiteral("cod"), cod);
}

int Acerto::RotaCod() const
{
    return TemRota() ? qryLista.FieldByName(QStringLiteral("cod")).AsInteger() : 0;
}

int Acerto::RotaIdRef() const
{
    return TemRota() ? qryLista.FieldByName(QStringLiteral("idRef")).AsInteger() : 0;
}

void Acerto::ConfereRotaAberta()
{
    // With no route searched (0) there is nothing to check, and it returns without touching the
    // database.
    if (rotaPesquisada_ > 0) ExigeRotaAberta(Conexao(), rotaPesquisada_);
}

void Acerto::Passo(int step)
{
    if (OnProgresso) OnProgresso(step, kPassos);
}

void Acerto::Limpar()
{
    // Twelve queries are closed; qryLista stays open, so the selected route survives a clear.
    for (Query* q : {&qryPedidos, &qryRotaIn, &qryCliDev, &qItensDev, &qryAvista, &qryCobrancas, &qryRepasses,
                     &qryNaoCobradas, &qryDespesas, &qryPed, &qryCobDia, &qryRepDia})
        q->Close();
    for (MemTable* t : {&memEstoque, &memVendas, &memDevolucoes}) Esvazia(*t);
    fichasDaRota_.clear();
    fichasDoDia_.clear();
    fichasDaRotaDaVenda_.clear();
    ValorVendas = ValorComissao = ValorDevolucoes = Money();
    TotalCobrancas = TotalRepasses = TotalAv = ComissaoAv = LiquidoAv = TotalNaoCobrado = Money();
    VlDespesas = Money();
    RotaDaVenda = 0;
    rotaPesquisada_ = 0;
    // The summaries are rebuilt from the figures just zeroed, so they keep their rows, at zero.
    ResumoDasFormas();
    ResumoDasDespesas();
}

void Acerto::Pesquisar()
{
    // Cleared first, so a new search can make TemRota true again after a failed one.
    pesquisaFalhou_ = false;
    if (!TemRota()) {
        Limpar();
        return;
    }
    // Set before any step, so the steps and every later correction work on this route even if
    // qryLista moves.
    rotaPesquisada_ = RotaCod();
    try {
        Passo(1);
        Vendas();
        Passo(2);
        EstoqueDevolucoes();
        Passo(3);
        Cobranca();
        Passo(4);
        AbrirDespesas();
        Passo(5);
        CarregaDia(Dia);
        Passo(6);
        CalculaDevolucoes();
    } catch (...) {
        // the steps already run hold the new route and the others the previous one: show neither
        Limpar();
        // Set after Limpar, so TemRota stays false until the next search; rotaPesquisada_ is
        // already 0.
        pesquisaFalhou_ = true;
        throw;
    }
}

void Acerto::Vendas()
{
    ValorVendas = ValorComissao = ValorDevolucoes = Money();
    const int rota = RotaCod();
    ControlsFrozen congela(qryPedidos);
    qryPedidos.Close();
    qryPedidos.SQL.Clear();
    LinhasDasFichas(qryPedidos.SQL, rota);
    qryPedidos.SQL.Add(QStringLiteral("group by estoqueficha.idPedido"));
    qryPedidos.SQL.Add(QStringLiteral("order by cast(pedidocliente.ficha as UNSIGNED), pedidocliente.id"));
    // The exact values are read before the list is opened.
    fichasDaRota_ = LerValoresDasFichas(connection_, rota);
    qryPedidos.Open();

    // every card, in the list's order; each card's exact value goes into the sum
    ValorVendas = SomaDasFichas(qryPedidos, QStringLiteral("idPedido"), QStringLiteral("valor1"), fichasDaRota_,
                                ExactDecimal::fromInteger(1));
    // SomaDasFichas walks the list, so it is rewound to its first card.
    qryPedidos.First();
    // Commission is 30 % (3 × 10⁻¹), worked out exactly and rounded once: sales of 1,234.50 give
    // 370.35. Zero or negative sales leave it at zero.
    if (ValorVendas > Money())
        ValorComissao = (ExactDecimal::fromMoney(ValorVendas) * ExactDecimal::fromInteger(3, -1)).toMoney();
}

void Acerto::CalculaDevolucoes()
{
    // the goods customers handed back on this route, at the price of the card line they came from
    ValorDevolucoes = Money();
    // Returns are taken by the route they were collected on (idRotaCobranca). The inner join skips
    // a return whose card line no longer exists.
    Query q(nullptr, connection_);
    q.SQL.Add(QStringLiteral("select recolhimentomercadoria.id, recolhimentomercadoria.devolveu, estoqueficha.preco"));
    q.SQL.Add(QStringLiteral("from recolhimentomercadoria"));
    q.SQL.Add(QStringLiteral("inner join estoqueficha on estoqueficha.id = recolhimentomercadoria.idProduto"));
    q.SQL.Add(QStringLiteral("where recolhimentomercadoria.idRotaCobranca = :id"));
    // A fixed order by id gives the same total on every run, because the sum is rounded after each
    // addition.
    q.SQL.Add(QStringLiteral("order by recolhimentomercadoria.id"));
    q.ParamByName(QStringLiteral("id")).SetAsInteger(RotaCod());
    q.Open();
    const Field& devolveu = q.FieldByName(QStringLiteral("devolveu"));
    const Field& preco = q.FieldByName(QStringLiteral("preco"));
    const auto linha = LinhaDaRota(QStringLiteral("Devolução"), q, RotaPesquisada());
    // Rows with a null quantity or price add nothing; a return of 2 at 12.50 adds 25.00.
    for (q.First(); !q.Eof(); q.Next())
        if (!devolveu.IsNull() && !preco.IsNull())
            ValorDevolucoes = SomaDaLinha(ValorDevolucoes, Exato(devolveu) * Exato(preco), linha);
}
