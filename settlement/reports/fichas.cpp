// Sale cards on paper: every card of the route (Relação de Fichas) or the current one (Ficha),
// each as a block with its items and total.
#include <cmath>
#include "core/numberformat.h"
#include "data/controlsfrozen.h"
#include "data/query.h"
#include "settlement/calc/acerto.h"
#include "settlement/calc/valores.h"
#include "settlement/reports/paginas.h"

using namespace relatorios;

namespace {

// The items of one card, by product name, each line as stored: the card's value on the screen
// counts every line, whatever its quantity and whether its product still exists.
class ItensDaFicha {
public:
    explicit ItensDaFicha(Connection& conexao) : q(nullptr, &conexao)
    {
        q.SQL.Add(QStringLiteral("SELECT estoqueficha.idProduto id,produtos.id existe,produtos.nome nome,"));
        q.SQL.Add(QStringLiteral("estoqueficha.preco,estoqueficha.qnt qtvendida"));
        q.SQL.Add(QStringLiteral("FROM rotas, pedidocliente,estoqueficha"));
        q.SQL.Add(QStringLiteral("left join produtos on produtos.id = estoqueficha.idProduto"));
        q.SQL.Add(QStringLiteral("where (1=1)"));
        q.SQL.Add(QStringLiteral("and  estoqueficha.idPedido= pedidocliente.id"));
        q.SQL.Add(QStringLiteral("and  pedidocliente.id = :idPedido"));
        q.SQL.Add(QStringLiteral("and  pedidocliente.rota=rotas.id"));
        q.SQL.Add(QStringLiteral("group by estoqueficha.id"));
        q.SQL.Add(QStringLiteral("order by nome, estoqueficha.id"));
    }
    Query& Da(int idPedido)
    {
        q.Close();
        q.ParamByName(QStringLiteral("idPedido")).SetAsInteger(idPedido);
        q.Open();
        return q;
    }

private:
    Query q;
};

// The card number as a whole number of at least two digits; a number that is not whole is
// printed as it is stored.
QString NumeroDaFicha(const QString& ficha)
{
    bool inteiro = false;
    const qlonglong n = ficha.trimmed().toLongLong(&inteiro);
    return inteiro ? FormatFloat(QStringLiteral("00"), double(n)) : ficha;
}

// A quantity as the card holds it: whole ones in two digits, others with their decimals ("3,20").
QString Quantidade(const Field& qnt)
{
    const double q = qnt.AsFloat();
    return FormatFloat(q == std::trunc(q) ? QStringLiteral("00") : QStringLiteral("0.00##"), q);
}

// The lines a card's block takes: its four header lines, a blank, the column titles, its items and
// the total.
int LinhasDoBloco(const Query& itensDaFicha) { return 7 + itensDaFicha.RecordCount(); }
// The header, the blank, the column titles and the first item.
constexpr int kCabecaDoBloco = 7;

// One card of `pedidos` (its current row) from line `linha` on, with its items `q` (open).
void BlocoDaFicha(TextReport& r, const Query& pedidos, Query& q)
{
    const int id = pedidos.FieldByName(QStringLiteral("id")).AsInteger();
    r.ImpF(r.linha, 1, QStringLiteral("REGISTRO: %1").arg(id), Fonte::C17);
    r.Avanca();
    r.ImpF(r.linha, 1, QStringLiteral("FICHA...: ") + NumeroDaFicha(pedidos.FieldByName(QStringLiteral("ficha")).AsString()),
           Fonte::C17);
    r.Avanca();
    r.ImpF(r.linha, 1, QStringLiteral("DATA....: ") + pedidos.FieldByName(QStringLiteral("dataCadastro")).AsString(),
           Fonte::C17);
    r.Avanca();
    r.ImpF(r.linha, 1, QStringLiteral("CLIENTE.: ") + pedidos.FieldByName(QStringLiteral("nome")).AsString(), Fonte::C17);
    r.Avanca(2);

    r.ImpF(r.linha, 1, QStringLiteral("CÓDIGO"), Fonte::C17);
    r.ImpF(r.linha, 20, QStringLiteral("PRODUTO"), Fonte::C17);
    r.ImpD(r.linha, 96, QStringLiteral("PREÇO"), Fonte::C17);
    r.ImpD(r.linha, 116, QStringLiteral("QTDE."), Fonte::C17);
    r.ImpD(r.linha, 136, QStringLiteral("SUB-TOTAL"), Fonte::C17);
    r.Avanca();

    const Field& produto = q.FieldByName(QStringLiteral("id"));
    const Field& existe = q.FieldByName(QStringLiteral("existe"));
    const Field& nome = q.FieldByName(QStringLiteral("nome"));
    const Field& preco = q.FieldByName(QStringLiteral("preco"));
    const Field& qtvendida = q.FieldByName(QStringLiteral("qtvendida"));
    const double inicioDoPreco = 96 - Largura(r, kMoeda.size(), Fonte::C17);  // room for 99.999,99
    // the card's total is the sum of the lines printed above it, from the same read
    ExactDecimal total;
    for (q.First(); !q.Eof(); q.Next()) {
        const ExactDecimal qt = Exato(qtvendida);
        const ExactDecimal subtotal = Exato(preco) * qt;
        total += subtotal;
        const QString descricao = existe.IsNull() ? QStringLiteral("(produto %1 excluído)").arg(produto.AsString())
                                                : nome.AsString();
        r.ImpF(r.linha, 1, produto.AsString(), Fonte::C17);
        r.ImpF(r.linha, 20, Cabe(r, descricao, 20, inicioDoPreco, Fonte::C17), Fonte::C17);
        r.ImpD(r.linha, 96, Valor(preco), Fonte::C17);
        r.ImpD(r.linha, 116, Quantidade(qtvendida), Fonte::C17);
        r.ImpD(r.linha, 136, FormatMoney(kMoeda, subtotal.toMoney()), Fonte::C17);
        r.Avanca();
    }

    r.ImpD(r.linha, 136, QStringLiteral("TOTAL: ") + FormatMoney(kMoeda, total.toMoney()), Fonte::B17);
    r.Avanca();
}

} // namespace

Impressao RelacaoDeFichas(Acerto& acerto, const DadosImpressao& dados,
                          const std::function<void(int feitas, int total)>& progresso)
{
    Query& pedidos = acerto.qryPedidos;
    if (pedidos.Active()) pedidos.Refresh();
    if (!pedidos.Active() || pedidos.IsEmpty()) return {{}, kSemFichas};

    const int total = pedidos.RecordCount();
    if (progresso) progresso(0, total);
    ControlsFrozen congela(pedidos);
    ItensDaFicha itens(pedidos.GetConnection());

    TextReport r = Componente(Relatorio::RelacaoDeFichas, acerto, dados);
    pedidos.First();
    r.Abrir();
    r.linha = 5;
    int feitas = 0;
    const int ultimaLinha = r.Settings().linesPerPage;
    const int linhasDaPagina = ultimaLinha - r.Settings().firstBodyLine + 1;
    while (!pedidos.Eof()) {
        Query& q = itens.Da(pedidos.FieldByName(QStringLiteral("id")).AsInteger());
        // a card's lines stay together on one page; a card longer than a page goes on from where it
        // starts, its header kept with the column titles and its first item
        const int bloco = LinhasDoBloco(q) <= linhasDaPagina ? LinhasDoBloco(q) : kCabecaDoBloco;
        if (r.linha + bloco - 1 > ultimaLinha) {
            r.Novapagina();
            r.linha = r.Settings().firstBodyLine;
        }
        BlocoDaFicha(r, pedidos, q);
        pedidos.Next();
        if (progresso) progresso(++feitas, total);
    }
    r.LinhaH(r.linha, 0, 136);
    Impressao pronta{r.Fechar(), {}};
    pedidos.First();
    return pronta;
}

Impressao Ficha(Acerto& acerto, const DadosImpressao& dados)
{
    Query& pedidos = acerto.qryPedidos;
    if (!pedidos.Active() || pedidos.IsEmpty()) return {};

    TextReport r = Componente(Relatorio::Ficha, acerto, dados);
    r.Abrir();
    r.linha = 5;
    ItensDaFicha itens(pedidos.GetConnection());
    BlocoDaFicha(r, pedidos, itens.Da(pedidos.FieldByName(QStringLiteral("id")).AsInteger()));
    return {r.Fechar(), {}};
}
