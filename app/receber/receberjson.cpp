/*
 * Turns the computed receivables into JSON text with the jsonescrita builders. Each card becomes
 * an object, and the cards are added one by one to a list and then closed. Each customer carries
 * its card list, and the top object holds the date, the customer list, one entry per age band and
 * the total.
 */
#include "app/receber/receberjson.h"
#include "app/json/jsonescrita.h"

using namespace jsonescrita;

namespace {

// A date that is not valid is written as the bare literal null, not as a quoted text.
Json Data(const QDate& d) { return d.isValid() ? Texto(d.toString(Qt::ISODate)) : Json("null"); }

Json Ficha(const FichaAReceber& f)
{
    return Objeto({{"id", Numero(f.id)},
                   {"ficha", Texto(f.ficha)},
                   {"rota", Numero(f.rota)},
                   {"idRef", Numero(f.idRef)},
                   {"emissao", Data(f.emissao)},
                   {"vencimento", Data(f.vencimento)},
                   {"valor", Dinheiro(f.valor)},
                   {"pago", Dinheiro(f.pago)},
                   {"devolvido", Dinheiro(f.devolvido)},
                   {"emAberto", Dinheiro(f.emAberto)},
                   {"diasAtraso", Numero(f.diasAtraso)},
                   {"faixa", Texto(NomeDaFaixa(f.faixa))}});
}

Json Cliente(const ClienteAReceber& c)
{
    Json fichas;
    // The list is built up one item at a time, and FechaLista below closes it into the customer
    // object.
    for (const FichaAReceber& f : c.fichas) AcrescentaNaLista(fichas, Ficha(f));
    return Objeto({{"idCliente", Numero(c.idCliente)},
                   {"nome", Texto(c.nome)},
                   {"cidade", Texto(c.cidade)},
                   {"emAberto", Dinheiro(c.emAberto)},
                   {"fichas", FechaLista(fichas)}});
}

} // namespace

QByteArray ContasAReceberJson(const ContasAReceber& contas)
{
    Json clientes, faixas;
    for (const ClienteAReceber& c : contas.clientes) AcrescentaNaLista(clientes, Cliente(c));
    // One entry per band index, from 0 to kNumeroDeFaixas - 1. The band's name comes from
    // converting the index to Faixa, and the amount at the same index comes from contas.faixas.
    for (int i = 0; i < kNumeroDeFaixas; ++i)
        AcrescentaNaLista(faixas, Objeto({{"faixa", Texto(NomeDaFaixa(Faixa(i)))},
                                          {"valor", Dinheiro(contas.faixas[size_t(i)])}}));
    // The keys are written in this fixed order.
    return Objeto({{"data", Data(contas.data)},
                   {"clientes", FechaLista(clientes)},
                   {"faixas", FechaLista(faixas)},
                   {"total", Dinheiro(contas.total)}});
}
