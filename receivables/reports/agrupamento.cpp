/*
 * Reshapes the computed receivables for screens and printouts. PorVendedor splits each customer's
 * pending cards into groups by the card's seller, OrdemDoRoteiro sorts customers for a route
 * sheet, and small formatters build the address, city and phone texts. Text sorting goes through a
 * Brazilian Portuguese collator that ignores case. Nothing is kept between calls.
 */
#include "receivables/reports/agrupamento.h"
#include <QCollator>
#include <QHash>
#include <algorithm>

namespace receber {
namespace {

QCollator Comparador(bool numeros = false)
{
    QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    // Numeric mode compares runs of digits by value, so "9" comes before "10".
    c.setNumericMode(numeros);
    return c;
}

void Soma(ValoresPorFaixa& faixas, Money& total, const FichaAReceber& f)
{
    // The band's slot is int(f.faixa), the same index ValoresPorFaixa uses everywhere.
    faixas[int(f.faixa)] += f.emAberto;
    total += f.emAberto;
}

} // namespace

TotaisDoExtrato Totais(const QVector<FichaAReceber>& fichas)
{
    TotaisDoExtrato t;
    for (const FichaAReceber& f : fichas) {
        t.valor += f.valor;
        t.pago += f.pago;
        if (f.pendente) t.emAberto += f.emAberto;
    }
    return t;
}

QString NomeDoVendedor(qint64 idRef, const QString& nome)
{
    return nome.isEmpty() ? QStringLiteral("VENDEDOR %1 NÃO CADASTRADO").arg(idRef) : nome;
}

QVector<GrupoDoVendedor> PorVendedor(const ContasAReceber& contas)
{
    QVector<GrupoDoVendedor> grupos;
    QHash<qint64, int> grupoDe;
    for (const ClienteAReceber& c : contas.clientes) {
        // the customer's line in each group it reaches, in the order of its cards
        QHash<qint64, int> linhaDe;
        for (const FichaAReceber& f : c.fichas) {
            if (!f.pendente) continue;
            // grupoDe holds each seller's position in grupos. A group is made at the seller's
            // first pending card, so groups start in that order.
            auto g = grupoDe.find(f.idRef);
            if (g == grupoDe.end()) {
                g = grupoDe.insert(f.idRef, int(grupos.size()));
                grupos.push_back({f.idRef, NomeDoVendedor(f.idRef, f.vendedor), {}, {}, {}});
            }
            GrupoDoVendedor& grupo = grupos[*g];
            // linhaDe starts empty for every customer. Cards of sellers 3, 5, 3 give one line with
            // two cards in group 3 and one line in group 5.
            auto l = linhaDe.find(f.idRef);
            if (l == linhaDe.end()) {
                l = linhaDe.insert(f.idRef, int(grupo.clientes.size()));
                grupo.clientes.push_back({c.idCliente, c.nome, c.cidade, {}, {}, 0});
            }
            LinhaDoCliente& linha = grupo.clientes[*l];
            Soma(linha.faixas, linha.total, f);
            ++linha.fichas;
            Soma(grupo.faixas, grupo.total, f);
        }
    }
    const QCollator nomes = Comparador();
    std::stable_sort(grupos.begin(), grupos.end(), [&nomes](const GrupoDoVendedor& a, const GrupoDoVendedor& b) {
        // Groups with the same name fall back to the seller id. Lines inside a group keep the
        // order of contas.clientes.
        if (const int c = nomes.compare(a.vendedor, b.vendedor)) return c < 0;
        return a.idRef < b.idRef;
    });
    return grupos;
}

// Sorts the copy it receives and returns it, so the caller's list keeps its order.
QVector<ClienteAReceber> OrdemDoRoteiro(QVector<ClienteAReceber> clientes)
{
    const QCollator texto = Comparador(), numero = Comparador(true);
    std::stable_sort(clientes.begin(), clientes.end(), [&](const ClienteAReceber& a, const ClienteAReceber& b) {
        if (const int c = texto.compare(a.cidade, b.cidade)) return c < 0;
        if (const int c = texto.compare(a.bairro, b.bairro)) return c < 0;
        if (const int c = texto.compare(a.rua, b.rua)) return c < 0;
        if (const int c = numero.compare(a.numero, b.numero)) return c < 0;
        if (const int c = texto.compare(a.nome, b.nome)) return c < 0;
        return a.idCliente < b.idCliente;
    });
    return clientes;
}

QString Endereco(const ClienteAReceber& c)
{
    QString e = c.rua.trimmed();
    // Each part is trimmed and added only when it is not blank: " RUA A", "10" and "" give "RUA A,
    // 10".
    if (!c.numero.trimmed().isEmpty()) e += QStringLiteral(", ") + c.numero.trimmed();
    const QString complemento = c.complemento.trimmed();
    if (!complemento.isEmpty() && complemento != QLatin1String("0")) e += QStringLiteral(" - ") + complemento;
    return e;
}

QString CidadeUF(const ClienteAReceber& c)
{
    return c.estado.trimmed().isEmpty() ? c.cidade : c.cidade + QLatin1Char('/') + c.estado.trimmed();
}

QString Telefones(const ClienteAReceber& c)
{
    QStringList t;
    for (const QString* f : {&c.contato1, &c.contato2})
        if (!f->trimmed().isEmpty()) t << f->trimmed();
    return t.join(QStringLiteral("  "));
}

} // namespace receber
