#include "settlement/reports/extratofechamento.h"
#include "core/numberformat.h"
#include "core/userformats.h"
#include "settlement/reports/paginas.h"

using namespace relatorios;

namespace {

// Where the amounts end, in the report's columns.
constexpr int kEsperado = 50, kConferido = 68, kDiferenca = 86, kSituacao = 88;
// The report's width in columns; the header lines are centred on its half, column 48.
constexpr int kMargem = 96;

QString Moeda(Money m) { return FormatMoney(kMoeda, m); }

// On paper there is no colour: the difference says which way it goes.
QString Sentido(Money diferenca)
{
    // The sign is taken from the difference as given: below zero prints FALTA, above zero SOBRA,
    // zero nothing.
    if (diferenca < Money()) return QStringLiteral("FALTA");
    if (diferenca > Money()) return QStringLiteral("SOBRA");
    return {};
}

// A line of the cash account: the caption and the amount ending at the expected column.
void Conta(TextReport& r, const QString& texto, Money valor, ModosFonte modos = Fonte::C15)
{
    r.ImpF(r.linha, 1, texto, modos);
    r.ImpD(r.linha, kEsperado, Moeda(valor), modos);
    r.Avanca();
}

// Free text cut into lines of at most `largura` letters, at blanks where it can.
QStringList Quebra(const QString& texto, int largura)
{
    QStringList linhas;
    for (const QString& paragrafo : texto.split(QLatin1Char('\n'))) {
        // simplified collapses runs of blanks, so an empty paragraph adds no line; "ab cd ef" at
        // width 5 cuts at the blank at index 5, giving "ab cd" and then "ef".
        QString resto = paragrafo.simplified();
        while (resto.size() > largura) {
            int corte = int(resto.lastIndexOf(QLatin1Char(' '), largura));
            // No blank within the width: the word is cut hard at `largura` letters.
            if (corte <= 0) corte = largura;
            linhas << resto.left(corte);
            resto = resto.mid(corte).trimmed();
        }
        if (!resto.isEmpty()) linhas << resto;
    }
    return linhas;
}

} // namespace

PageModel ExtratoDoFechamento(const Fechamento& f, const QString& vendedor, const DadosImpressao& dados)
{
    TextReport r({.title = QStringLiteral("Fechamento da Rota"), .columns = kMargem, .cpi = 12,
                  .accents = Acentuacao::Transliterar, .firstBodyLine = 5});
    // vendedor and dados are copied into the handler, which draws the header on every page.
    r.OnNewPage = [vendedor, dados](TextReport& s, int pagina) {
        s.ImpC(1, kMargem / 2, QStringLiteral("FECHAMENTO DA ROTA"), Fonte::B12);
        s.ImpC(2, kMargem / 2, vendedor, Fonte::C15);
        CantoDoCabecalho(s, kMargem, pagina, dados);
        s.Imp(4, 1, traco);
    };
    r.Abrir();
    r.linha = 6;

    r.ImpF(r.linha, 1, QStringLiteral("FECHAMENTO Nº %1").arg(f.id), Fonte::B12);
    r.ImpD(r.linha, kMargem,
           QStringLiteral("FECHADO EM %1 POR %2").arg(FormatDateTime(f.dataHora), f.usuario), Fonte::C15);
    r.Avanca();
    // Only a closing that is no longer the current one shows when and by whom it was reopened.
    if (!f.atual) {
        r.ImpD(r.linha, kMargem,
               QStringLiteral("REABERTO EM %1 POR %2").arg(FormatDateTime(f.reabertoEm), f.reabertoPor), Fonte::B15);
        r.Avanca();
    }
    r.Avanca();

    r.ImpF(r.linha, 1, QStringLiteral("DINHEIRO"), Fonte::B12);
    r.Avanca();
    Conta(r, QStringLiteral("COBRANÇAS E VENDAS À VISTA EM DINHEIRO"), f.DinheiroRecebido());
    Conta(r, QStringLiteral("(-) DESPESAS PAGAS EM DINHEIRO"), f.despesasDinheiro);
    Conta(r, QStringLiteral("(-) DEPÓSITOS E DINHEIRO JÁ ENTREGUE"), f.depositos);
    // A commission not retained takes nothing from the cash and shows as zero.
    Conta(r, QStringLiteral("(-) COMISSÃO RETIDA NO CAIXA"), f.comissaoRetida ? f.comissao : Money());
    // The cash to hand in is form 0's expected amount, the same figure the table's first row
    // shows.
    Conta(r, QStringLiteral("(=) DINHEIRO A ENTREGAR"), f.esperado[0], Fonte::B15);
    // a negative amount is money the company owes: said in words, not left to a sign
    r.ImpF(r.linha, 1, QuemDeveODinheiro(f.esperado[0]), Fonte::B15);
    r.Avanca(2);

    r.ImpF(r.linha, 1, QStringLiteral("FORMA"), Fonte::B15);
    r.ImpD(r.linha, kEsperado, QStringLiteral("ESPERADO"), Fonte::B15);
    r.ImpD(r.linha, kConferido, QStringLiteral("CONFERIDO"), Fonte::B15);
    r.ImpD(r.linha, kDiferenca, QStringLiteral("DIFERENÇA"), Fonte::B15);
    r.Avanca();
    const auto linha = [&r](const QString& nome, Money esperado, Money conferido, Money diferenca, ModosFonte modos) {
        r.ImpF(r.linha, 1, nome, modos);
        r.ImpD(r.linha, kEsperado, Moeda(esperado), modos);
        r.ImpD(r.linha, kConferido, Moeda(conferido), modos);
        r.ImpD(r.linha, kDiferenca, Moeda(diferenca), modos);
        r.ImpF(r.linha, kSituacao, Sentido(diferenca), modos);
        r.Avanca();
    };
    // One row per form, each with its difference and FALTA or SOBRA beside it from column 88.
    for (int i = 0; i < kNumFormas; ++i) linha(NomeDaForma(i), f.esperado[i], f.conferido[i], f.Diferenca(i), Fonte::C15);
    r.Imp(r.linha, 1, traco);
    r.Avanca();
    linha(QStringLiteral("TOTAL"), f.TotalEsperado(), f.TotalConferido(), f.TotalDiferenca(), Fonte::B15);
    r.Avanca();

    r.ImpF(r.linha, 1, QStringLiteral("TOTAL A ENTREGAR"), Fonte::B12);
    r.ImpD(r.linha, kEsperado, Moeda(f.TotalEsperado()), Fonte::B12);
    r.Avanca();
    r.ImpF(r.linha, 1,
           QStringLiteral("COMISSÃO DO VENDEDOR: %1 (%2)")
               .arg(Moeda(f.comissao), f.comissaoRetida ? QStringLiteral("RETIDA NO CAIXA") : QStringLiteral("A PAGAR DEPOIS")),
           Fonte::C15);
    r.Avanca(2);

    if (!f.observacao.trimmed().isEmpty()) {
        r.ImpF(r.linha, 1, QStringLiteral("OBSERVAÇÃO:"), Fonte::B15);
        r.Avanca();
        // How many C15 letters fit across the 96 columns, less one: if a letter took 0.8 columns,
        // 120 would fit and each line would hold 119.
        const int letras = int(kMargem / Largura(r, 1, Fonte::C15)) - 1;
        for (const QString& l : Quebra(f.observacao, letras)) {
            r.ImpF(r.linha, 1, l, Fonte::C15);
            r.Avanca();
        }
        r.Avanca();
    }

    r.Avanca(3);
    // Each 34-character line has its caption centred under it: 4 + 17 = 21 and 56 + 17 = 73.
    const QString assinatura(34, QLatin1Char('_'));
    r.Imp(r.linha, 4, assinatura);
    r.Imp(r.linha, 56, assinatura);
    r.Avanca();
    r.ImpC(r.linha, 21, QStringLiteral("VENDEDOR"), Fonte::C15);
    r.ImpC(r.linha, 73, QStringLiteral("CONFERENTE: ") + f.usuario, Fonte::C15);
    return r.Fechar();
}
