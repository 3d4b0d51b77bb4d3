/*
 * Lays out three receivables printouts as text pages: a customer's statement, the list of what is
 * owed grouped by seller and age band, and a collection route sheet. Each builds a TextReport and
 * gives it an OnNewPage callback that draws the shared Cabecalho and any column titles. It then
 * calls Abrir, writes body lines while advancing r.linha, and returns Fechar's pages. Reserva runs
 * before blocks that should not split across pages. The constants in each inner namespace fix the
 * column where each value goes.
 */
#include "receivables/reports/relatoriosreceber.h"
#include "core/numberformat.h"
#include "core/userformats.h"
#include "receivables/reports/agrupamento.h"
#include "report/textreport.h"

namespace receber {
namespace {

// Line 2 of a header is centred between the page's left edge and the corner's texts.
constexpr int kLinha2 = 70;

// Lines 1 to 3 of every header: the title centred on line 1 in B12, `linha2` centred on line 2 in
// C15, and at the right edge in C20 the page number of the total, when and by whom it was printed.
void Cabecalho(TextReport& r, int pagina, const QString& titulo, const QString& linha2, const Assinatura& a)
{
    // borda is the last column and meio is half of it: 68 at 136 columns, 48 at 96.
    const int borda = r.Settings().columns, meio = borda / 2;
    r.ImpC(1, meio, titulo, Fonte::B12);
    // Cutting linha2 to kLinha2 characters keeps it clear of the corner texts on the same line.
    if (!linha2.isEmpty()) r.ImpC(2, meio, linha2.left(kLinha2), Fonte::C15);
    r.ImpD(1, borda, QStringLiteral("PÁGINA %1 de ").arg(pagina) + TextReport::kTotalPaginas, Fonte::C20);
    r.ImpD(2, borda, QStringLiteral("IMPRESSO EM: ") + FormatDateTime(a.em), Fonte::C20);
    r.ImpD(3, borda, QStringLiteral("IMPRESSO POR: ") + a.usuario, Fonte::C20);
}

// The reports in columns of a 17-per-inch letter: each letter of plain or bold text is one column.
TextReport Largo(const QString& titulo, int primeiraLinha)
{
    return TextReport({.title = titulo, .columns = 136, .cpi = 17, .accents = Acentuacao::Transliterar,
                       .firstBodyLine = primeiraLinha});
}

// Starts a new page when fewer than `linhas` lines are left on this one (and it has a body).
void Reserva(TextReport& r, int linhas, int primeiraLinha)
{
    if (r.linha > primeiraLinha && r.linha + linhas - 1 > r.Settings().linesPerPage) {
        r.Novapagina();
        // The cursor goes back to the first body line so the block starts under the new page's
        // header.
        r.linha = r.Settings().firstBodyLine;
    }
}

// An invalid date, such as that of a card without a due date, leaves its column blank.
QString Data(const QDate& d) { return d.isValid() ? FormatShortDate(d) : QString(); }

// --- EXTRATO DO CLIENTE: 136 columns ---------------------------------------------------------------

namespace extrato {
// Columns of the statement's rows. kDireita is where the right half of the customer block begins.
constexpr int kEmissao = 1, kVencimento = 13, kRota = 30, kVendedor = 32, kFicha = 53, kValor = 74, kPago = 87,
              kDevolvido = 100, kEmAberto = 113, kSituacao = 116, kDireita = 95;

void Titulos(TextReport& r, int lin)
{
    r.ImpF(lin, kEmissao, QStringLiteral("EMISSÃO"), negrito);
    r.ImpF(lin, kVencimento, QStringLiteral("VENCIMENTO"), negrito);
    r.ImpD(lin, kRota, QStringLiteral("ROTA"), negrito);
    r.ImpF(lin, kVendedor, QStringLiteral("VENDEDOR"), negrito);
    r.ImpF(lin, kFicha, QStringLiteral("FICHA"), negrito);
    r.ImpD(lin, kValor, QStringLiteral("VALOR"), negrito);
    r.ImpD(lin, kPago, QStringLiteral("PAGO"), negrito);
    r.ImpD(lin, kDevolvido, QStringLiteral("DEVOLVIDO"), negrito);
    r.ImpD(lin, kEmAberto, QStringLiteral("EM ABERTO"), negrito);
    r.ImpF(lin, kSituacao, QStringLiteral("SITUAÇÃO"), negrito);
}
} // namespace extrato

// --- CONTAS A RECEBER: 136 columns ---------------------------------------------------------------

namespace contas {
constexpr int kCliente = 1, kLarguraCliente = 34, kCidade = 36, kLarguraCidade = 22;
// One column per age band, 13 apart, in the order of Faixa. Index i therefore matches
// NomeDaFaixa(Faixa(i)) in the page titles.
constexpr int kFaixas[kNumeroDeFaixas] = {71, 84, 97, 110, 123};
constexpr int kTotal = 136;

void Valores(TextReport& r, const ValoresPorFaixa& faixas, Money total, ModosFonte modos)
{
    for (int i = 0; i < kNumeroDeFaixas; ++i) r.ImpD(r.linha, kFaixas[i], Dinheiro(faixas[size_t(i)]), modos);
    r.ImpD(r.linha, kTotal, Dinheiro(total), modos);
}
} // namespace contas

// --- ROTEIRO DE COBRANÇA: 96 columns at 12 per inch ------------------------------------------------

namespace roteiro {
// kCidade and kEmAberto share a value but sit on different lines of a customer's block.
constexpr int kFicha = 5, kVencimento = 20, kEmAberto = 50, kSituacao = 54, kRecebido = 56, kCidade = 50;
} // namespace roteiro

} // namespace

QString Dinheiro(Money valor) { return FormatMoney(kMoeda, valor); }

PageModel ExtratoDoCliente(const ClienteAReceber& c, const QVector<FichaAReceber>& fichas, const QDate& data,
                           const Assinatura& assinatura)
{
    using namespace extrato;
    // the column titles head every page after the first one, where they follow the customer's data
    TextReport r = Largo(QStringLiteral("Extrato do Cliente"), 7);
    const QString cliente = QStringLiteral("%1 - %2").arg(c.idCliente).arg(c.nome);
    r.OnNewPage = [cliente, assinatura](TextReport& s, int pagina) {
        Cabecalho(s, pagina, QStringLiteral("EXTRATO DO CLIENTE"), cliente, assinatura);
        s.LinhaH(4, 0, 136);
        if (pagina > 1) {
            Titulos(s, 5);
            s.LinhaH(6, 0, 136);
        }
    };
    r.Abrir();
    r.linha = 5;
    const auto dado = [&r](int coluna, const QString& rotulo, const QString& valor, int largura, ModosFonte m = {}) {
        r.ImpF(r.linha, coluna, (rotulo + valor).left(largura), m);
    };
    // esquerda = 92 stops left texts three columns before kDireita. direita = 42 fits right texts
    // from column 95 to 136.
    const int esquerda = kDireita - 3, direita = 136 - kDireita + 1;
    dado(1, QStringLiteral("CLIENTE.: "), cliente, esquerda, negrito);
    dado(kDireita, QStringLiteral("CPF.....: "), c.cpf, direita);
    r.Avanca();
    dado(1, QStringLiteral("APELIDO.: "), c.apelido, esquerda);
    dado(kDireita, QStringLiteral("POSIÇÃO EM: "), Data(data), direita);
    r.Avanca();
    dado(1, QStringLiteral("ENDEREÇO: "), Endereco(c), esquerda);
    dado(kDireita, QStringLiteral("BAIRRO..: "), c.bairro, direita);
    r.Avanca();
    dado(1, QStringLiteral("CIDADE..: "), CidadeUF(c), esquerda);
    dado(kDireita, QStringLiteral("TELEFONE: "), Telefones(c), direita);
    r.Avanca();
    dado(1, QStringLiteral("E-MAIL..: "), c.email, esquerda);
    r.Avanca(2);
    Titulos(r, r.linha);
    r.Avanca();
    r.LinhaH(r.linha, 0, 136);
    r.Avanca();

    for (const FichaAReceber& f : fichas) {
        r.Imp(r.linha, kEmissao, Data(f.emissao));
        r.Imp(r.linha, kVencimento, Data(f.vencimento));
        r.ImpD(r.linha, kRota, QString::number(f.rota));
        // The seller's name is cut to 20 letters so it ends before the FICHA column.
        r.Imp(r.linha, kVendedor, f.vendedor.left(kFicha - kVendedor - 1));
        r.Imp(r.linha, kFicha, f.ficha.left(8));
        r.ImpD(r.linha, kValor, Dinheiro(f.valor));
        r.ImpD(r.linha, kPago, Dinheiro(f.pago));
        r.ImpD(r.linha, kDevolvido, Dinheiro(f.devolvido));
        r.ImpD(r.linha, kEmAberto, Dinheiro(f.emAberto));
        r.Imp(r.linha, kSituacao, f.situacao);
        r.Avanca();
    }
    const TotaisDoExtrato t = Totais(fichas);
    // The rule and the total line stay together on one page.
    Reserva(r, 2, 7);
    r.LinhaH(r.linha, 0, 136);
    r.Avanca();
    // The count covers every card listed, pending or not.
    r.ImpF(r.linha, 1, QStringLiteral("TOTAL: %1 FICHA(S)").arg(fichas.size()), negrito);
    r.ImpD(r.linha, kValor, Dinheiro(t.valor), negrito);
    r.ImpD(r.linha, kPago, Dinheiro(t.pago), negrito);
    r.ImpD(r.linha, kEmAberto, Dinheiro(t.emAberto), negrito);
    return r.Fechar();
}

PageModel ContasAReceberImpresso(const ContasAReceber& dados, const QString& filtros, const Assinatura& assinatura)
{
    using namespace contas;
    TextReport r = Largo(QStringLiteral("Contas a Receber"), 6);
    QString linha2 = QStringLiteral("POSIÇÃO EM ") + Data(dados.data);
    if (!filtros.isEmpty()) linha2 += QStringLiteral(" - ") + filtros;
    r.OnNewPage = [linha2, assinatura](TextReport& s, int pagina) {
        Cabecalho(s, pagina, QStringLiteral("CONTAS A RECEBER"), linha2, assinatura);
        s.ImpF(4, kCliente, QStringLiteral("CLIENTE"), negrito);
        s.ImpF(4, kCidade, QStringLiteral("CIDADE"), negrito);
        for (int i = 0; i < kNumeroDeFaixas; ++i) s.ImpD(4, kFaixas[i], NomeDaFaixa(Faixa(i)), negrito);
        s.ImpD(4, kTotal, QStringLiteral("TOTAL"), negrito);
        s.LinhaH(5, 0, 136);
    };
    r.Abrir();
    for (const GrupoDoVendedor& g : PorVendedor(dados)) {
        // At least three lines must remain, so a seller heading is never printed alone at the foot
        // of a page.
        Reserva(r, 3, 6);
        r.ImpF(r.linha, 1, QStringLiteral("VENDEDOR: ") + g.vendedor, negrito);
        r.Avanca();
        for (const LinhaDoCliente& l : g.clientes) {
            r.Imp(r.linha, kCliente, l.nome.left(kLarguraCliente));
            r.Imp(r.linha, kCidade, l.cidade.left(kLarguraCidade));
            Valores(r, l.faixas, l.total, {});
            r.Avanca();
        }
        // A customer with cards on several sellers is a line in each of their groups. These counts
        // can therefore add up to more than the customer count in the grand total.
        r.ImpF(r.linha, kCliente, QStringLiteral("SUBTOTAL (%1 CLIENTE(S))").arg(g.clientes.size()), negrito);
        Valores(r, g.faixas, g.total, negrito);
        r.Avanca(2);
    }
    Reserva(r, 2, 6);
    r.LinhaH(r.linha, 0, 136);
    r.Avanca();
    r.ImpF(r.linha, kCliente, QStringLiteral("TOTAL GERAL (%1 CLIENTE(S))").arg(dados.clientes.size()), negrito);
    Valores(r, dados.faixas, dados.total, negrito);
    return r.Fechar();
}

PageModel RoteiroDeCobranca(const ContasAReceber& dados, const QString& vendedor, const Assinatura& assinatura)
{
    using namespace roteiro;
    TextReport r({.title = QStringLiteral("Roteiro de Cobrança"), .columns = 96, .cpi = 12,
                  .accents = Acentuacao::Transliterar, .firstBodyLine = 5});
    const QString linha2 = QStringLiteral("VENDEDOR: %1 - POSIÇÃO EM %2").arg(vendedor, Data(dados.data));
    r.OnNewPage = [linha2, assinatura](TextReport& s, int pagina) {
        Cabecalho(s, pagina, QStringLiteral("ROTEIRO DE COBRANÇA"), linha2, assinatura);
        s.Imp(4, 1, traco);
    };
    r.Abrir();
    int fichas = 0;
    for (const ClienteAReceber& c : OrdemDoRoteiro(dados.clientes)) {
        int pendentes = 0;
        // A bool adds as 0 or 1, so this counts the pending cards. The block is four data lines,
        // the titles, the cards, the total and the dash line, hence 7 + pendentes.
        for (const FichaAReceber& f : c.fichas) pendentes += f.pendente;
        // the customer's block stays on one page when it fits in one
        Reserva(r, 7 + pendentes, 5);
        QString nome = c.nome;
        if (!c.apelido.trimmed().isEmpty()) nome += QStringLiteral(" (") + c.apelido.trimmed() + QLatin1Char(')');
        // The name, with the nickname in parentheses when there is one, is cut to 78 characters so
        // it leaves room for the code at the right edge.
        r.ImpF(r.linha, 1, (QStringLiteral("CLIENTE.: ") + nome).left(78), negrito);
        r.ImpD(r.linha, 96, QStringLiteral("CÓDIGO: %1").arg(c.idCliente));
        r.Avanca();
        r.Imp(r.linha, 1, (QStringLiteral("ENDEREÇO: ") + Endereco(c)).left(96));
        r.Avanca();
        r.Imp(r.linha, 1, (QStringLiteral("BAIRRO..: ") + c.bairro).left(kCidade - 2));
        // BAIRRO stops two columns before kCidade, and the city text runs from column 50 to 96,
        // which is 47 letters.
        r.Imp(r.linha, kCidade, (QStringLiteral("CIDADE..: ") + CidadeUF(c)).left(96 - kCidade + 1));
        r.Avanca();
        r.Imp(r.linha, 1, QStringLiteral("TELEFONE: ") + Telefones(c));
        r.Avanca();
        r.ImpF(r.linha, kFicha, QStringLiteral("FICHA"), negrito);
        r.ImpF(r.linha, kVencimento, QStringLiteral("VENCIMENTO"), negrito);
        r.ImpD(r.linha, kEmAberto, QStringLiteral("EM ABERTO"), negrito);
        r.ImpF(r.linha, kSituacao, QStringLiteral("SITUAÇÃO"), negrito);
        r.Avanca();
        for (const FichaAReceber& f : c.fichas) {
            if (!f.pendente) continue;
            r.Imp(r.linha, kFicha, f.ficha.left(kVencimento - kFicha - 1));
            r.Imp(r.linha, kVencimento, Data(f.vencimento));
            r.ImpD(r.linha, kEmAberto, Dinheiro(f.emAberto));
            r.Imp(r.linha, kSituacao, f.situacao);
            r.Avanca();
            ++fichas;
        }
        r.ImpF(r.linha, 1, QStringLiteral("TOTAL DO CLIENTE:"), negrito);
        r.ImpD(r.linha, kEmAberto, Dinheiro(c.emAberto), negrito);
        // 96 - 56 - 9 = 31 underscores follow the 10 letters of "RECEBIDO: " and fill columns 56
        // to 96.
        r.ImpF(r.linha, kRecebido, QStringLiteral("RECEBIDO: ") + QString(96 - kRecebido - 9, QLatin1Char('_')), negrito);
        r.Avanca();
        r.Imp(r.linha, 1, traco);
        r.Avanca();
    }
    Reserva(r, 2, 5);
    // dados.total sums every customer in dados as given.
    r.ImpF(r.linha, 1, QStringLiteral("TOTAL DO VENDEDOR:"), negrito);
    r.ImpD(r.linha, kEmAberto, Dinheiro(dados.total), negrito);
    // fichas counts only the pending cards printed.
    r.Imp(r.linha, kRecebido, QStringLiteral("CLIENTES: %1 - FICHAS: %2").arg(dados.clientes.size()).arg(fichas));
    return r.Fechar();
}

} // namespace receber
