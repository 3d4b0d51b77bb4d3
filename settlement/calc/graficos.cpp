/*
 * Breaks the settlement's sale and collection figures down by product, by payment form and by day.
 * Each breakdown walks the same rows in the same order as the figure it explains and feeds them
 * through a Soma, which rounds the running sum after every addition and hands back what each row
 * moved it by. Card rows come through ParaCadaFicha with the route's exact card values, collection
 * rows through ParaCadaCobranca; the amounts are then gathered in QHash or QMap buckets and turned
 * into bars or days.
 */
#include "settlement/calc/graficos.h"
#include <QHash>
#include <QMap>
#include <algorithm>
#include "settlement/calc/acerto.h"
#include "settlement/calc/valores.h"

namespace {

// A figure summed again value by value, telling what each value adds to it.
class Soma {
public:
    // Returns what the running sum moved by, not the value itself: from 0.0000, adding 1.23456
    // moves it to 1.2346, so the buckets built from these amounts add up to the rounded figure
    // rather than to the exact values.
    Money Adiciona(const ExactDecimal& valor)
    {
        const Money antes = soma_;
        soma_ = addRounded(soma_, valor);
        return soma_ - antes;
    }
    // One value given in parts that add up to it: each part gets what it adds when the value goes
    // in part by part from the same start, so the parts add up to what the whole value adds.
    template <typename Partes, typename Recebe>
    void Reparte(const Partes& partes, Recebe recebe)
    {
        // Parts are accumulated exactly and only the running total is rounded: parts 1.23456 and
        // 2.00001 from 0 get 1.2346 and then 2.0000 (3.23457 rounds to 3.2346), the same 3.2346
        // that adding 3.23457 whole would give.
        const Money inicio = soma_;
        ExactDecimal acumulado;
        for (const auto& [chave, parte] : partes) {
            acumulado += parte;
            const Money agora = addRounded(inicio, acumulado);
            recebe(chave, agora - soma_);
            soma_ = agora;
        }
    }

private:
    Money soma_;
};

ExactDecimal ExatoEm(const DataSet& lista, int row, int field)
{
    const QVariant& v = lista.ValueAt(row, field);
    return v.isNull() ? ExactDecimal() : ExactDecimal::fromDouble(v.toDouble());
}

// Every collection of the list with what it adds to TotalCobrancas, in the list's order.
template <typename Recebe>
void ParaCadaCobranca(const Query& lista, Recebe recebe)
{
    // An inactive list gives no rows; each call starts its own Soma at zero, so the collections
    // are summed apart from any sales.
    if (!lista.Active()) return;
    const int pago = lista.FieldByName(QStringLiteral("prestouconta")).Index();
    Soma soma;
    for (int row = 0; row < lista.RecordCount(); ++row) recebe(row, soma.Adiciona(ExatoEm(lista, row, pago)));
}

constexpr int kSemProduto = -1;  // a card written after the values were read: its lines are not known

} // namespace

QVector<BarraDeValor> VendasPorProduto(const Acerto& acerto, int maximo)
{
    QHash<int, Money> porProduto;
    if (acerto.qryPedidos.Active()) {
        // One Soma across all cards, so each card's lines are split from where the previous card
        // left the sum, as SomaDasFichas rounds.
        Soma soma;
        ParaCadaFicha(acerto.qryPedidos, QStringLiteral("idPedido"), QStringLiteral("valor1"), acerto.FichasDaRota(),
                      ExactDecimal::fromInteger(1), [&](int, const ValorDeFicha* ficha, const ExactDecimal& valor) {
                          if (ficha)
                              soma.Reparte(ficha->linhas, [&](int produto, Money parte) { porProduto[produto] += parte; });
                          else
                              porProduto[kSemProduto] += soma.Adiciona(valor);
                      });
    }
    QHash<int, QString> nomes;
    const MemTable& vendas = acerto.memVendas;
    if (vendas.Active()) {
        const int id = vendas.FieldByName(QStringLiteral("idProduto")).Index();
        const int nome = vendas.FieldByName(QStringLiteral("nome")).Index();
        for (int row = 0; row < vendas.RecordCount(); ++row)
            nomes.insert(vendas.ValueAt(row, id).toInt(), vendas.ValueAt(row, nome).toString());
    }

    QVector<BarraDeValor> barras;
    // Cards without known lines never get a bar of their own; when there were none, take gives a
    // zero amount.
    Money outros = porProduto.take(kSemProduto);
    for (auto it = porProduto.cbegin(); it != porProduto.cend(); ++it) {
        QString nome = nomes.value(it.key()).trimmed();
        // No name found: a positive id shows as "PRODUTO 12", id 0 (a line with no product) as
        // "SEM PRODUTO".
        if (nome.isEmpty())
            nome = it.key() > 0 ? QStringLiteral("PRODUTO %1").arg(it.key()) : QStringLiteral("SEM PRODUTO");
        barras.push_back({nome, it.value()});
    }
    // Equal values are ordered by name, so the bars come out the same whatever order the QHash
    // iterates in.
    std::sort(barras.begin(), barras.end(), [](const BarraDeValor& a, const BarraDeValor& b) {
        return a.valor != b.valor ? a.valor > b.valor : a.nome < b.nome;
    });
    // Decided before the cut: with 18 products and maximo 15 the last three go into OUTROS; with
    // 10 products OUTROS appears only when cards without known lines added something.
    const bool temOutros = barras.size() > maximo || !outros.isZero();
    for (qsizetype i = maximo; i < barras.size(); ++i) outros += barras[i].valor;
    if (barras.size() > maximo) barras.resize(maximo);
    if (temOutros) barras.push_back({QStringLiteral("OUTROS"), outros});
    return barras;
}

QVector<BarraDeValor> CobrancasPorForma(const Acerto& acerto)
{
    // the forms as the summary lists them
    QVector<BarraDeValor> barras;
    // Code to bar index; if a code repeats in the summary, the later row's bar takes its
    // collections and the earlier one stays at zero.
    QHash<qlonglong, int> posicao;
    const MemTable& resumo = acerto.memCobranca;
    if (resumo.Active()) {
        const int cod = resumo.FieldByName(QStringLiteral("CODFORMA")).Index();
        const int descricao = resumo.FieldByName(QStringLiteral("DESCRICAO")).Index();
        for (int row = 0; row < resumo.RecordCount(); ++row) {
            posicao.insert(resumo.ValueAt(row, cod).toLongLong(), int(barras.size()));
            barras.push_back({resumo.ValueAt(row, descricao).toString(), Money()});
        }
    }
    Money outras;
    const Query& lista = acerto.qryCobrancas;
    if (lista.Active()) {
        const int forma = lista.FieldByName(QStringLiteral("codForma")).Index();
        ParaCadaCobranca(lista, [&](int row, Money parte) {
            const QVariant& cod = lista.ValueAt(row, forma);
            // A NULL code, or one the summary does not list, goes to OUTRAS.
            const auto p = cod.isNull() ? posicao.cend() : posicao.constFind(cod.toLongLong());
            if (p != posicao.cend()) barras[*p].valor += parte;
            else outras += parte;
        });
    }
    if (!outras.isZero()) barras.push_back({QStringLiteral("OUTRAS"), outras});
    return barras;
}

QVector<MovimentoDoDia> MovimentoPorDia(const Acerto& acerto)
{
    QMap<QDate, MovimentoDoDia> dias;
    MovimentoDoDia semDia;
    const Query& fichas = acerto.qryPedidos;
    if (fichas.Active()) {
        const int emissao = fichas.FieldByName(QStringLiteral("emissao")).Index();
        Soma soma;
        // Cards with no line holding a value are skipped by ParaCadaFicha, so they create no day.
        ParaCadaFicha(fichas, QStringLiteral("idPedido"), QStringLiteral("valor1"), acerto.FichasDaRota(),
                      ExactDecimal::fromInteger(1), [&](int row, const ValorDeFicha*, const ExactDecimal& valor) {
                          const QDate dia = fichas.ValueAt(row, emissao).toDate();
                          // An invalid date goes to the single undated entry, whose dia stays
                          // invalid.
                          MovimentoDoDia& m = dia.isValid() ? dias[dia] : semDia;
                          m.dia = dia;
                          m.vendas += soma.Adiciona(valor);
                      });
    }
    const Query& cobrancas = acerto.qryCobrancas;
    if (cobrancas.Active()) {
        const int data = cobrancas.FieldByName(QStringLiteral("data")).Index();
        ParaCadaCobranca(cobrancas, [&](int row, Money parte) {
            const QDate dia = cobrancas.ValueAt(row, data).toDate();
            MovimentoDoDia& m = dia.isValid() ? dias[dia] : semDia;
            m.dia = dia;
            m.cobrancas += parte;
        });
    }
    QVector<MovimentoDoDia> out(dias.cbegin(), dias.cend());
    // Dated days are kept even when their amounts are zero; the undated entry only when it holds
    // something.
    if (!semDia.vendas.isZero() || !semDia.cobrancas.isZero()) out.push_back(semDia);
    return out;
}
