// The route's expenses, then the summary by type; and the settlement's account: the expense and
// collection summaries as they stand on the screen.
#include "core/numberformat.h"
#include "data/controlsfrozen.h"
#include "settlement/calc/acerto.h"
#include "settlement/reports/paginas.h"

using namespace relatorios;

Impressao Despesas(Acerto& acerto, const DadosImpressao& dados)
{
    Query& lista = acerto.qryDespesas;
    // No open list or no expense: nothing is printed and kSemDespesas is returned in place of
    // pages.
    if (!lista.Active() || lista.IsEmpty()) return {{}, kSemDespesas};

    ControlsFrozen congela(lista);
    TextReport r = Componente(Relatorio::Despesas, acerto, dados);
    r.Abrir();
    r.linha = 6;
    // the summary's total is the sum of the expenses listed, not of the summary's rows
    Money total;
    const Field& data = lista.FieldByName(QStringLiteral("dtPagamento"));
    const Field& tipo = lista.FieldByName(QStringLiteral("Detalha"));
    const Field& detalhes = lista.FieldByName(QStringLiteral("Detalhes"));
    const Field& valor = lista.FieldByName(QStringLiteral("valor"));
    // The value ends at column 96 and takes the width of 16 C17 letters, so the details are cut to
    // end where the value starts.
    const double inicioDoValor = 96 - Largura(r, 16, Fonte::C17);
    for (lista.First(); !lista.Eof(); lista.Next()) {
        r.ImpF(r.linha, 1, data.AsString(), Fonte::C17);
        r.ImpF(r.linha, 10, tipo.AsString(), Fonte::C17);
        r.ImpF(r.linha, kColunaDetalhe, Cabe(r, detalhes.AsString(), kColunaDetalhe, inicioDoValor, Fonte::C17), Fonte::C17);
        r.ImpD(r.linha, 96, Em16(Valor(valor)), Fonte::C17);
        Soma(total, valor);
        r.Avanca();
    }
    r.Imp(r.linha, 1, traco);
    r.Avanca();
    r.ImpD(r.linha, 96, Em16(FormatMoney(QStringLiteral("TOTAL ##,##0.00"), total)), Fonte::B17);
    r.Avanca(2);

    r.ImpF(r.linha, 1, QStringLiteral("RESUMO"), Fonte::B15);
    r.Avanca();
    Resumo(r, acerto.memDespesas, QStringLiteral("despesa"), QStringLiteral("valor"));
    TotalDoResumo(r, total);
    r.Avanca();
    r.Imp(r.linha, 1, traco);
    // The report is closed before the list goes back to its first row.
    Impressao pronta{r.Fechar(), {}};
    lista.First();
    return pronta;
}

Impressao PrestacaoDeContas(Acerto& acerto, const DadosImpressao& dados)
{
    // Prints only the two summaries from the in-memory tables, without reading either query.
    TextReport r = Componente(Relatorio::PrestacaoDeContas, acerto, dados);
    r.Abrir();
    r.linha = 5;

    r.ImpF(r.linha, 1, QStringLiteral("DESPESAS:"), Fonte::B12);
    r.linha += 1;
    // Here the total printed is what Resumo returns for the rows it prints, whereas Despesas
    // prints the sum of the listed expenses.
    TotalDoResumo(r, Resumo(r, acerto.memDespesas, QStringLiteral("despesa"), QStringLiteral("valor")));
    r.Avanca(2);

    r.ImpF(r.linha, 1, QStringLiteral("COBRANÇAS:"), Fonte::B12);
    r.linha += 1;
    TotalDoResumo(r, Resumo(r, acerto.memCobranca, QStringLiteral("DESCRICAO"), QStringLiteral("VALOR")));
    r.linha += 1;
    return {r.Fechar(), {}};
}
