#include "settlement/reports/paginas.h"
#include <algorithm>
#include "core/numberformat.h"
#include "core/userformats.h"
#include "data/controlsfrozen.h"
#include "settlement/calc/acerto.h"
#include "settlement/calc/valores.h"

namespace relatorios {
namespace {

// What sits on line 4 of a header.
enum class Linha4 { Regua, TitulosDespesas, Traco };

// One report's fixed layout, with entries kept in the static table below.
struct Modelo {
    const char* titulo;      // preview caption and document name
    int colunas;
    int cpi;
    Acentuacao acentos;
    int primeiraLinha;       // of the body
    const char* cabecalho;   // centred on line 1
    bool vendedor;           // the route's vendedor centred on line 2
    Linha4 linha4;
};

// In the order of Relatorio.
const Modelo& ModeloDe(Relatorio qual)
{
    // The table is indexed by int(qual), so its entries must stay in the order of Relatorio. A new
    // kind needs its entry at the same position.
    static const Modelo modelos[] = {
        {"Relação de Fichas", 136, 20, Acentuacao::Transliterar, 5, "RELAÇÃO DE PRODUTOS", true, Linha4::Regua},
        {"Ficha", 136, 20, Acentuacao::SemAcento, 5, "IMPRESSÃO DE FICHA DE VENDA", true, Linha4::Regua},
        {"Despesas", 96, 12, Acentuacao::Transliterar, 6, "RELAÇÃO DE DESPESAS", false, Linha4::TitulosDespesas},
        {"Prestaçao de Contas", 96, 12, Acentuacao::SemAcento, 5, "PRESTAÇÃO DE CONTAS", true, Linha4::Traco},
        {"Cobranças", 96, 12, Acentuacao::SemAcento, 5, "COBRANÇAS", true, Linha4::Traco},
    };
    return modelos[int(qual)];
}

} // namespace

QString VendedorDaRota(const Acerto& acerto)
{
    // Reads the vendedor field of qryLista's current record, or returns empty text when the
    // settlement has no route.
    return acerto.TemRota() ? acerto.qryLista.FieldByName(QStringLiteral("vendedor")).AsString() : QString();
}

void CabecalhoComum(TextReport& s, int pagina, const QString& titulo, const QString& vendedor,
                    const DadosImpressao& dados)
{
    // Titles are centred on the middle column: 48 on a 96-column page, 68 on a 136-column one.
    const int borda = s.Settings().columns, meio = borda / 2;
    s.ImpC(1, meio, titulo, Fonte::B12);
    if (!vendedor.isEmpty()) s.ImpC(2, meio, vendedor, Fonte::C15);
    CantoDoCabecalho(s, borda, pagina, dados);
}

TextReport Componente(Relatorio qual, const Acerto& acerto, const DadosImpressao& dados)
{
    const Modelo& m = ModeloDe(qual);
    TextReport r({.title = QString::fromUtf8(m.titulo), .columns = m.colunas, .cpi = m.cpi, .accents = m.acentos,
                  .firstBodyLine = m.primeiraLinha});
    // The route text is read once, when the component is built, and copied into the callback.
    // Every page repeats that value.
    const QString vendedor = m.vendedor ? VendedorDaRota(acerto) : QString();
    // m refers to an entry of the static table, so capturing it by reference stays valid. vendedor
    // and dados are copied.
    r.OnNewPage = [&m, vendedor, dados](TextReport& s, int pagina) {
        const int borda = m.colunas;
        CabecalhoComum(s, pagina, QString::fromUtf8(m.cabecalho), vendedor, dados);
        switch (m.linha4) {
        case Linha4::Regua:
            s.LinhaH(4, 0, borda);
            break;
        case Linha4::TitulosDespesas:
            // DATA, DESPESA and DETALHE start at columns 1, 10 and kColunaDetalhe, and VALOR ends
            // at the right edge.
            s.ImpF(4, 1, QStringLiteral("DATA"), Fonte::B17);
            s.ImpF(4, 10, QStringLiteral("DESPESA"), Fonte::B17);
            s.ImpF(4, kColunaDetalhe, QStringLiteral("DETALHE"), Fonte::B17);
            s.ImpD(4, borda, QStringLiteral("VALOR"), Fonte::B17);
            s.Imp(5, 1, traco);
            break;
        case Linha4::Traco:
            s.Imp(4, 1, traco);
            break;
        }
    };
    return r;
}

void CantoDoCabecalho(TextReport& r, int borda, int pagina, const DadosImpressao& dados)
{
    // All three lines end at borda, right-aligned in C20.
    r.ImpD(1, borda, QStringLiteral("PÁGINA %1 de ").arg(pagina) + TextReport::kTotalPaginas, Fonte::C20);
    r.ImpD(2, borda, QStringLiteral("IMPRESSO EM: ") + FormatDateTime(dados.em), Fonte::C20);
    r.ImpD(3, borda, QStringLiteral("IMPRESSO POR: ") + dados.usuario, Fonte::C20);
}

double Largura(const TextReport& r, int letras, ModosFonte modos)
{
    const int cpi = r.Settings().cpi;
    // Letters are scaled by the report's cpi over the mode's cpi: 17 letters in a 17 cpi mode on a
    // 12 cpi report take 17 × 12 / 17 = 12 columns.
    return letras * double(cpi) / CpiDosModos(modos, cpi);
}

QString Cabe(const TextReport& r, const QString& texto, int coluna, double ate, ModosFonte modos)
{
    // Takes the columns from coluna to ate, divides them by one letter's width and keeps one
    // letter less. With coluna 10, ate 25 and letters one column wide this gives 16 − 1 = 15
    // letters. The 1e-9 keeps a quotient just under a whole number from losing a letter. A
    // negative count gives empty text.
    const int letras = int((ate - (coluna - 1)) / Largura(r, 1, modos) + 1e-9) - 1;
    return texto.left(std::max(letras, 0));
}

QString Valor(const Field& valor)
{
    return FormatFloat(kMoeda, valor.AsFloat());
}

QString Em16(const QString& texto)
{
    return PadLeft(texto, 16);
}

void Soma(Money& total, const Field& valor)
{
    // Each amount joins the total through addRounded, as the list report's totals do.
    total = addRounded(total, Exato(valor));
}

Money Resumo(TextReport& r, DataSet& tabela, const QString& nome, const QString& valor)
{
    // The freeze is held for the whole walk and the return to the first row, and is released when
    // the function returns.
    ControlsFrozen congela(tabela);
    const Field& n = tabela.FieldByName(nome);
    const Field& v = tabela.FieldByName(valor);
    Money total;
    // An empty table prints nothing and returns the total as constructed.
    for (tabela.First(); !tabela.Eof(); tabela.Next()) {
        r.ImpF(r.linha, 1, n.AsString(), Fonte::C15);
        // The amount is padded to 16 and right-aligned to end at column 40.
        r.ImpD(r.linha, 40, Em16(Valor(v)), Fonte::C15);
        Soma(total, v);
        r.Avanca();
    }
    // Puts the table back on its first row after the walk reaches Eof.
    tabela.First();
    return total;
}

void TotalDoResumo(TextReport& r, Money total)
{
    // Prints on the current line without advancing, so the caller moves on.
    r.ImpF(r.linha, 1, QStringLiteral("TOTAL...:"), Fonte::B15);
    r.ImpD(r.linha, 40, Em16(FormatMoney(kMoeda, total)), Fonte::B15);
}

} // namespace relatorios
