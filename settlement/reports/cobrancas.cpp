// Every ordinary collection of the route with the customer's address, then the summary by
// payment form.
#include "core/numberformat.h"
#include "data/controlsfrozen.h"
#include "settlement/calc/acerto.h"
#include "settlement/reports/paginas.h"

using namespace relatorios;

namespace {

// A collection's block: five text lines and the dash line.
constexpr int kLinhasDoBloco = 6;
constexpr int kFormaColuna = 30;
constexpr int kSegundaColuna = 60;  // date, district and city

} // namespace

Impressao Cobrancas(Acerto& acerto, const DadosImpressao& dados)
{
    acerto.Cobranca();

    Query& lista = acerto.qryCobrancas;
    ControlsFrozen congela(lista);
    TextReport r = Componente(Relatorio::Cobrancas, acerto, dados);
    r.Abrir();
    r.linha = 5;
    const int ultimaLinha = r.Settings().linesPerPage;
    // Reads the field by name on every call, so it follows the list's current row.
    auto texto = [&lista](const char* nome) { return lista.FieldByName(QLatin1String(nome)).AsString(); };
    // what starts at column 1 stops before the second column
    auto aEsquerda = [&r](const QString& t) { return Cabe(r, t, 1, kSegundaColuna - 1, Fonte::C17); };
    for (lista.First(); !lista.Eof(); lista.Next()) {
        // a collection's lines stay together on one page
        if (r.linha + kLinhasDoBloco - 1 > ultimaLinha) {
            r.Novapagina();
            r.linha = r.Settings().firstBodyLine;
        }
        r.ImpF(r.linha, 1, QStringLiteral("FICHA...: ") + texto("ficha"), Fonte::B17);
        r.ImpF(r.linha, kFormaColuna, QStringLiteral("FORMA...: ") + texto("FORMA"), Fonte::C17);
        r.ImpF(r.linha, kSegundaColuna, QStringLiteral("DATA....: ") + texto("dataCadastro"), Fonte::C17);
        r.ImpD(r.linha, 96, QStringLiteral("VALOR...: ") + Valor(lista.FieldByName(QStringLiteral("prestouconta"))),
               Fonte::B17);
        r.linha += 1;
        r.ImpF(r.linha, 1, QStringLiteral("CLIENTE.: ") + texto("nome"), Fonte::B17);
        r.linha += 1;
        // Address and complement are cut to end before the second column, so they never run into
        // district or city.
        r.ImpF(r.linha, 1, aEsquerda(QStringLiteral("ENDEREÇO: ") + texto("endereco")), Fonte::C17);
        r.ImpF(r.linha, kSegundaColuna, QStringLiteral("BAIRRO..: ") + texto("bairro"), Fonte::C17);
        r.linha += 1;
        r.ImpF(r.linha, kSegundaColuna, QStringLiteral("CIDADE..: ") + texto("cidade"), Fonte::C17);
        r.ImpF(r.linha, 1, aEsquerda(QStringLiteral("COMPL...: ") + texto("complemento")), Fonte::C17);
        r.linha += 1;
        r.ImpF(r.linha, 1, QStringLiteral("TELEFONE: ") + texto("contato1") + QLatin1Char(' ') + texto("contato2"),
               Fonte::C17);
        r.linha += 1;
        r.Imp(r.linha, 1, traco);
        r.Avanca();
    }
    // The loop leaves the list at Eof; it is put back on its first row.
    lista.First();

    r.ImpF(r.linha, 1, QStringLiteral("RESUMO"), Fonte::B15);
    r.Avanca();
    MemTable& resumo = acerto.memCobranca;
    Money total;  // this report's own: it starts from zero whatever was printed before
    {
        // Scoped to this block, so it ends before the total lines are printed.
        ControlsFrozen congelaResumo(resumo);
        const Field& descricao = resumo.FieldByName(QStringLiteral("DESCRICAO"));
        const Field& valor = resumo.FieldByName(QStringLiteral("VALOR"));
        for (resumo.First(); !resumo.Eof(); resumo.Next()) {
            r.ImpF(r.linha, 1, descricao.AsString(), Fonte::C15);
            r.ImpVal(r.linha, 30, kMoeda, valor.AsFloat(), Fonte::C15);
            // The total printed is the sum of the summary's rows as read here, not a figure kept
            // elsewhere in the settlement.
            Soma(total, valor);
            r.Avanca();
        }
        resumo.First();
    }
    r.ImpF(r.linha, 1, QStringLiteral("TOTAL...:"), Fonte::B17);
    r.ImpVal(r.linha, 30, kMoeda, total, Fonte::B15);
    return {r.Fechar(), {}};
}
