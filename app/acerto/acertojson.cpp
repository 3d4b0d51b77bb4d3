/*
 * Builds the JSON of a searched settlement by reading the Acerto's queries and memory data sets
 * field by field and joining the fragments made by the jsonescrita helpers. Lista walks one data
 * set from its first row to Eof and calls a per-row writer for each row; Campos makes such a
 * writer from pairs of field name and field writer. Each section is built by its own function or
 * local object from those two, and AcertoJson puts the sections under fixed keys. Walking a data
 * set moves its current row, and the returned-items part relies on calling ItensDevolvidos in step
 * with the walk of qryCliDev.
 */
#include "app/acerto/acertojson.h"
#include "app/json/jsonescrita.h"
#include <functional>
#include <utility>
#include "core/moneysum.h"
#include "settlement/calc/acerto.h"

namespace {

using jsonescrita::Dinheiro;
using jsonescrita::Json;
using jsonescrita::Numero;
using jsonescrita::Objeto;
using jsonescrita::Texto;

// Fields of the current row.
Json Inteiro(const Field& f) { return f.IsNull() ? Json("null") : Numero(f.AsLargeInt()); }
// The field's float goes through moneyOf, so the value comes out as Money's quoted four-decimal
// text; a NULL field is the bare literal null, not "0.0000".
Json Decimal(const Field& f) { return f.IsNull() ? Json("null") : Dinheiro(moneyOf(f.AsFloat())); }
Json TextoDe(const Field& f) { return f.IsNull() ? Json("null") : Texto(f.AsString()); }

// One object per row of the data set, from its first row to its last.
Json Lista(DataSet& data, const std::function<Json(DataSet&)>& row)
{
    // The text starts as "[", so a size above one means an item is already written and a comma
    // must come first.
    Json out = "[";
    // A data set that is not active gives "[]" and its cursor is left alone.
    if (data.Active()) {
        for (data.First(); !data.Eof(); data.Next()) {
            if (out.size() > 1) out += ',';
            out += row(data);
        }
        // The walk would leave the data set at Eof; it is put back on its first row for whoever
        // reads it next.
        data.First();
    }
    return out + ']';
}

// Rows read by field name.
std::function<Json(DataSet&)> Campos(std::initializer_list<std::pair<const char*, Json (*)(const Field&)>> campos)
{
    // The pairs are copied into a vector because the returned lambda outlives this call, and the
    // array behind an initializer_list does not.
    std::vector<std::pair<const char*, Json (*)(const Field&)>> list(campos);
    return [list](DataSet& d) {
        Json out = "{";
        for (const auto& [name, write] : list) {
            if (out.size() > 1) out += ',';
            // Each JSON key is the field name itself, looked up again on every row.
            out += Texto(QLatin1String(name)) + ':' + write(d.FieldByName(QLatin1String(name)));
        }
        return out + '}';
    };
}

Json Rota(Acerto& a)
{
    // Reads only the current row of qryLista, the selected route, without walking it, so its
    // cursor does not move.
    const Query& l = a.qryLista;
    return Objeto({{"cod", Inteiro(l.FieldByName(QStringLiteral("cod")))},
                   {"vendedor", TextoDe(l.FieldByName(QStringLiteral("vendedor")))},
                   {"idRef", Inteiro(l.FieldByName(QStringLiteral("idRef")))},
                   {"nome", TextoDe(l.FieldByName(QStringLiteral("nome")))}});
}

Json Vendas(Acerto& a)
{
    // The ticket's value is taken from the field valor1.
    const Json fichas = Lista(a.qryPedidos, [](DataSet& d) {
        return Objeto({{"id", Inteiro(d.FieldByName(QStringLiteral("id")))},
                       {"ficha", TextoDe(d.FieldByName(QStringLiteral("ficha")))},
                       {"idCliente", Inteiro(d.FieldByName(QStringLiteral("idCliente")))},
                       {"valor", Decimal(d.FieldByName(QStringLiteral("valor1")))}});
    });
    // quantidade is the data set's RecordCount, and the totals are the Acerto's own computed
    // members, not sums of the listed rows.
    return Objeto({{"fichas", fichas}, {"quantidade", Numero(a.qryPedidos.RecordCount())},
                   {"total", Dinheiro(a.ValorVendas)}, {"comissao", Dinheiro(a.ValorComissao)},
                   {"liquido", Dinheiro(a.ValorLiquido())}});
}

Json Estoque(Acerto& a)
{
    // The initial stock writes qnt as Decimal (a real quantity), while memEstoque below writes its
    // qnt as a whole number.
    const Json inicial = Lista(a.qryRotaIn, Campos({{"idProduto", Inteiro}, {"qnt", Decimal}, {"preco", Decimal}, {"total", Decimal}}));
    const Json final = Lista(a.memEstoque, [](DataSet& d) {
        return Objeto({{"id", Inteiro(d.FieldByName(QStringLiteral("id")))},
                       {"preco", Decimal(d.FieldByName(QStringLiteral("preco")))},
                       {"qnt", Inteiro(d.FieldByName(QStringLiteral("qnt")))},
                       {"qtvendida", Inteiro(d.FieldByName(QStringLiteral("qtvendida")))},
                       {"qtDevolvida", Inteiro(d.FieldByName(QStringLiteral("qtDevolvida")))},
                       {"saldo", Inteiro(d.FieldByName(QStringLiteral("SaldoFinal")))}});
    });
    // One writer serves both lists because sold and returned rows share the fields idProduto and
    // qnt.
    const auto porProduto = Campos({{"idProduto", Inteiro}, {"qnt", Inteiro}});
    const Json vendidos = Lista(a.memVendas, porProduto);
    const Json devolvidos = Lista(a.memDevolucoes, porProduto);
    const Json fichas = Lista(a.qryCliDev, [&a](DataSet& d) {
        // ItensDevolvidos is called on each row of qryCliDev before qItensDev is walked, so each
        // ticket's items are read after that call for its row.
        a.ItensDevolvidos();
        return Objeto({{"id", Inteiro(d.FieldByName(QStringLiteral("id")))},
                       {"ficha", TextoDe(d.FieldByName(QStringLiteral("ficha")))},
                       {"itens", Lista(a.qItensDev, Campos({{"id", Inteiro}, {"devolveu", Decimal}}))}});
    });
    // Called once more after the walk, when Lista has put qryCliDev back on its first row.
    a.ItensDevolvidos();
    return Objeto({{"inicial", inicial}, {"final", final}, {"vendidos", vendidos}, {"devolvidos", devolvidos},
                   {"fichasComDevolucao", fichas}});
}

// Written by hand rather than with Objeto because codForma is present only when comForma is set;
// keys come in the order id, idPedido, [codForma], valor, and the value comes from the field
// prestouconta.
Json Pagamentos(DataSet& lista, bool comForma)
{
    return Lista(lista, [comForma](DataSet& d) {
        Json out = "{" + Texto(QStringLiteral("id")) + ':' + Inteiro(d.FieldByName(QStringLiteral("id"))) + ',' +
                   Texto(QStringLiteral("idPedido")) + ':' + Inteiro(d.FieldByName(QStringLiteral("idPedido")));
        if (comForma) out += ',' + Texto(QStringLiteral("codForma")) + ':' + Inteiro(d.FieldByName(QStringLiteral("codForma")));
        return out + ',' + Texto(QStringLiteral("valor")) + ':' + Decimal(d.FieldByName(QStringLiteral("prestouconta"))) + '}';
    });
}

} // namespace

QByteArray AcertoJson(Acerto& a)
{
    // A zero RotaDaVenda is written as null.
    const Json cobrancas = Objeto({
        {"rotaDaVenda", a.RotaDaVenda ? Numero(a.RotaDaVenda) : Json("null")},
        {"lista", Pagamentos(a.qryCobrancas, true)},
        {"porForma", Lista(a.memCobranca, [](DataSet& d) {
             // This data set's field names are upper case.
             return Objeto({{"codForma", Inteiro(d.FieldByName(QStringLiteral("CODFORMA")))},
                            {"descricao", TextoDe(d.FieldByName(QStringLiteral("DESCRICAO")))},
                            {"valor", Decimal(d.FieldByName(QStringLiteral("VALOR")))}});
         })},
        {"total", Dinheiro(a.TotalCobrancas)}});
    const Json repasses = Objeto({{"lista", Pagamentos(a.qryRepasses, false)}, {"total", Dinheiro(a.TotalRepasses)}});
    // As with sales, quantidade counts the rows of qryAvista, and the money values are the
    // Acerto's computed totals.
    const Json avista = Objeto({{"lista", Pagamentos(a.qryAvista, false)},
                                {"quantidade", Numero(a.qryAvista.RecordCount())},
                                {"total", Dinheiro(a.TotalAv)}, {"comissao", Dinheiro(a.ComissaoAv)},
                                {"liquido", Dinheiro(a.LiquidoAv)}});
    const Json naoCobradas = Objeto({
        {"lista", Lista(a.qryNaoCobradas, [](DataSet& d) {
             // The ticket text comes from the field fichaTexto, not ficha.
             return Objeto({{"id", Inteiro(d.FieldByName(QStringLiteral("id")))},
                            {"ficha", TextoDe(d.FieldByName(QStringLiteral("fichaTexto")))},
                            {"valor", Decimal(d.FieldByName(QStringLiteral("valor")))}});
         })},
        {"total", Dinheiro(a.TotalNaoCobrado)}});
    const Json despesas = Objeto({
        {"lista", Lista(a.qryDespesas, Campos({{"id", Inteiro}, {"tipoLanc", Inteiro}, {"valor", Decimal}}))},
        {"porTipo", Lista(a.memDespesas, Campos({{"codDespesa", Inteiro}, {"despesa", TextoDe}, {"valor", Decimal}}))},
        {"total", Dinheiro(a.VlDespesas)}});
    // Repeats totals already present in the sections above, gathered in one place.
    const Json resultado = Objeto({{"vendas", Dinheiro(a.ValorVendas)}, {"despesas", Dinheiro(a.VlDespesas)},
                                   {"cobrancas", Dinheiro(a.TotalCobrancas)}, {"devolucoes", Dinheiro(a.ValorDevolucoes)}});
    // The elements of a braced initializer list are evaluated left to right, so Rota reads
    // qryLista's current row before any later section walks a data set.
    return Objeto({{"rota", Rota(a)}, {"vendas", Vendas(a)}, {"estoque", Estoque(a)}, {"cobrancas", cobrancas},
                   {"repasses", repasses}, {"avista", avista}, {"naoCobradas", naoCobradas},
                   {"despesas", despesas}, {"resultado", resultado}});
}
