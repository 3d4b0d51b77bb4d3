/*
 * Prints a data set as a list report in character columns. ImprimeLista builds one Coluna per
 * configured column and sizes it from its title, every row's display text and any money total. It
 * picks a 96- or 136-column page from the total width, narrows text columns with CabeNaPagina
 * until they fit, and then gives each column its start. The page-header callback repeats the
 * common header, the bold titles and a rule on every page. Rows are written through Celula, and
 * the totals go under a closing rule at the end.
 */
#include "settlement/reports/lista.h"
#include <algorithm>
#include "core/moneysum.h"
#include "core/numberformat.h"
#include "data/dataset.h"
#include "settlement/reports/paginas.h"

namespace {

constexpr int kLimiteTexto = 40;       // a text column is never wider than this
constexpr int kMinimoTexto = 4;        // nor cut narrower than this to fit the page
constexpr int kPrimeiraLinha = 6;      // of the body
// Its length of 5 decides whether the label fits left of the first total or goes on a line of its
// own.
const QString kTotal = QStringLiteral("TOTAL");

// One printed column. campo stays null when the set has no field of that name, and then only the
// title prints.
struct Coluna {
    QString titulo;
    const Field* campo = nullptr;
    // Numeric columns are right-aligned and never cut to fit the page.
    bool numero = false;
    // Set only when the field was found and its name is in lista.somar.
    bool somar = false;
    int largura = 0;
    int inicio = 1;                    // first column on the page
    // Last column the cell occupies: inicio 12 with largura 8 ends at 19.
    int Fim() const { return inicio + largura - 1; }
};

// Widths plus one blank between neighbours: widths 10 and 8 give -1 + 11 + 9 = 19. An empty list
// gives -1, which is clamped to 0.
int Largura(const QVector<Coluna>& colunas)
{
    int total = -1;
    for (const Coluna& c : colunas) total += c.largura + 1;
    return std::max(total, 0);
}

// Cuts the widest text column a letter at a time until the list fits `pagina` columns.
void CabeNaPagina(QVector<Coluna>& colunas, int pagina)
{
    // Each pass cuts one letter from the widest text column still wider than kMinimoTexto. On a
    // tie, the first such column is cut, since only a strictly wider one replaces it.
    while (Largura(colunas) > pagina) {
        Coluna* maior = nullptr;
        for (Coluna& c : colunas)
            if (!c.numero && c.largura > kMinimoTexto && (!maior || c.largura > maior->largura)) maior = &c;
        // When every text column is down to kMinimoTexto or below, the list stays as wide as it
        // is; numeric columns are never cut.
        if (!maior) return;
        --maior->largura;
    }
}

// Empty text prints nothing. Numbers end at the column's last position without cutting; text
// starts at inicio, cut to largura.
void Celula(TextReport& r, int linha, const Coluna& c, const QString& texto, ModosFonte modos = {})
{
    if (texto.isEmpty()) return;
    if (c.numero) r.ImpD(linha, c.Fim(), texto, modos);
    else r.ImpF(linha, c.inicio, texto.left(c.largura), modos);
}

} // namespace

Impressao ImprimeLista(const ListaImpressa& lista, const DadosImpressao& dados)
{
    const DataSet* set = lista.dados;
    // A null, closed or empty set returns no pages and the kSemLinhas warning.
    if (!set || !set->Active() || set->IsEmpty()) return {{}, kSemLinhas};
    const int linhas = set->RecordCount();

    QVector<Coluna> colunas;
    for (const ColunaPlanilha& p : lista.colunas) {
        Coluna c;
        // An empty title falls back to the field name, which is then printed as given.
        c.titulo = p.titulo.isEmpty() ? p.campo : p.titulo;
        c.campo = set->FindField(p.campo);
        c.numero = c.campo && c.campo->IsNumeric();
        // The field name is matched against the somar list ignoring case.
        c.somar = c.campo && lista.somar.contains(p.campo, Qt::CaseInsensitive);
        // The width starts at the title and grows to the longest display text over all rows.
        c.largura = int(c.titulo.size());
        if (c.campo)
            for (int i = 0; i < linhas; ++i) c.largura = std::max(c.largura, int(c.campo->DisplayTextAt(i).size()));
        // Text is capped at 40 unless the title is longer: a 50-letter title with 60-letter data
        // gives 50.
        if (!c.numero) c.largura = std::min(c.largura, std::max(kLimiteTexto, int(c.titulo.size())));
        colunas << c;
    }
    // the report's totals take each amount exactly, as the other reports do; a column is as wide
    // as its total too
    QVector<QString> totais(colunas.size());
    for (int k = 0; k < colunas.size(); ++k) {
        Coluna& c = colunas[k];
        if (!c.somar) continue;
        Money soma;
        // campo is not null here, because somar requires a found field. Each value is added
        // through addRounded.
        for (int i = 0; i < linhas; ++i) soma = addRounded(soma, set->ValueAt(i, c.campo->Index()).toDouble());
        totais[k] = FormatMoney(relatorios::kMoeda, soma);
        // The column grows to fit its formatted total, so the total is never cut.
        c.largura = std::max(c.largura, int(totais[k].size()));
    }
    // The page is chosen before any cutting: a width of 96 gives 96 columns at 12 cpi, while 97
    // gives 136 at 17.
    const bool estreita = Largura(colunas) <= 96;
    TextReport r({.title = lista.titulo, .columns = estreita ? 96 : 136, .cpi = estreita ? 12 : 17,
                  .firstBodyLine = kPrimeiraLinha});
    const int borda = r.Settings().columns;
    // Cutting needs the page width, so it happens only after the report is created.
    CabeNaPagina(colunas, borda);
    // Starts follow the final widths with one blank between columns: widths 10 and 8 start at 1
    // and 12.
    int inicio = 1;
    for (Coluna& c : colunas) {
        c.inicio = inicio;
        inicio += c.largura + 1;
    }

    // The callback captures colunas, lista, dados and borda by reference, so it must not outlive
    // this function; Fechar runs before the return.
    r.OnNewPage = [&](TextReport& s, int pagina) {
        relatorios::CabecalhoComum(s, pagina, lista.titulo, lista.rota, dados);
        // Titles go through Celula, so numeric titles are right-aligned like their values.
        for (const Coluna& c : colunas) Celula(s, 4, c, c.titulo, ModosFonte(negrito));
        s.LinhaH(5, 0, borda);
    };
    r.Abrir();
    for (int i = 0; i < linhas; ++i) {
        for (const Coluna& c : colunas)
            if (c.campo) Celula(r, r.linha, c, c.campo->DisplayTextAt(i));
        r.Avanca();
    }
    // The closing rule is drawn on the line after the last row.
    r.LinhaH(r.linha, 0, borda);
    const auto primeiraSomada = std::find_if(colunas.cbegin(), colunas.cend(), [](const Coluna& c) { return c.somar; });
    if (primeiraSomada != colunas.cend()) {
        r.Avanca();
        // the label at the left when it fits before the first total, otherwise on the line below
        const bool cabe = primeiraSomada->inicio > int(kTotal.size()) + 1;
        if (cabe) r.ImpF(r.linha, 1, kTotal, ModosFonte(negrito));
        for (int k = 0; k < colunas.size(); ++k)
            if (colunas[k].somar) Celula(r, r.linha, colunas[k], totais[k], ModosFonte(negrito));
        // With no room at the left, the label goes on the line below the totals.
        if (!cabe) {
            r.Avanca();
            r.ImpF(r.linha, 1, kTotal, ModosFonte(negrito));
        }
    }
    // Fechar yields the pages, and the warning stays empty.
    return {r.Fechar(), {}};
}
