/*
 * Supplies the wide 136-column, 20 cpi report shared by several tests. SampleHeader is installed
 * as OnNewPage, so every page gets a fresh header. SampleReport then writes 18 cards below the
 * header with the current line and leaves page breaks to Avanca.
 */
#pragma once
#include "core/numberformat.h"
#include "report/textreport.h"

// The header of the wide reports: title and seller centred, page, date and user at the right edge.
inline void SampleHeader(TextReport& r, int pagina)
{
    // With 136 columns, the centred title and seller land on column 68 and the right-aligned items
    // end at 136.
    const int edge = r.Settings().columns, middle = edge / 2;
    r.ImpC(1, middle, QStringLiteral("RELAÇÃO DE PRODUTOS"), Fonte::B12);
    r.ImpD(1, edge, QStringLiteral("PÁGINA %1 de &page&").arg(pagina), Fonte::C20);
    r.ImpC(2, middle, QStringLiteral("12 - JOÃO DA CONCEIÇÃO"), Fonte::C15);
    r.ImpD(2, edge, QStringLiteral("IMPRESSO EM: 01/02/2026 10:20:30"), Fonte::C20);
    r.ImpD(3, edge, QStringLiteral("IMPRESSO POR: MARIA"), Fonte::C20);
    // Column 0 starts the rule at the page's left edge, so it spans all 136 columns.
    r.LinhaH(4, 0, edge);
}

// A card listing of three pages, in the layout of the wide sale-card report.
inline PageModel SampleReport(Acentuacao accents = Acentuacao::Transliterar)
{
    TextReport r({.title = QStringLiteral("Relação de Fichas"), .columns = 136, .cpi = 20, .accents = accents});
    r.OnNewPage = SampleHeader;
    r.Abrir();
    for (int card = 1; card <= 18; ++card) {
        r.ImpF(r.linha, 1, QStringLiteral("REGISTRO: %1").arg(1000 + card), Fonte::C17);
        r.Avanca();
        r.ImpF(r.linha, 1, QStringLiteral("FICHA...: %1").arg(card, 2, 10, QLatin1Char('0')), Fonte::C17);
        r.Avanca();
        r.ImpF(r.linha, 1, QStringLiteral("CLIENTE.: PRESTAÇÃO DE SERVIÇOS ÁGUA %1").arg(card), Fonte::C17);
        r.Avanca(2);
        r.ImpF(r.linha, 1, QStringLiteral("CÓDIGO"), Fonte::C17);
        r.ImpF(r.linha, 20, QStringLiteral("PRODUTO"), Fonte::C17);
        r.ImpD(r.linha, 96, QStringLiteral("PREÇO"), Fonte::C17);
        r.ImpD(r.linha, 116, QStringLiteral("QTDE."), Fonte::C17);
        r.ImpD(r.linha, 136, QStringLiteral("SUB-TOTAL"), Fonte::C17);
        r.Avanca();
        double total = 0;
        for (int item = 1; item <= 5; ++item) {
            const double price = 12.5 * item + card, qty = item;
            r.ImpF(r.linha, 1, QString::number(item * 7), Fonte::C17);
            r.ImpF(r.linha, 20, QStringLiteral("PRODUTO NÚMERO %1").arg(item), Fonte::C17);
            r.ImpD(r.linha, 96, FormatFloat(QStringLiteral("##,##0.00"), price), Fonte::C17);
            r.ImpD(r.linha, 116, FormatFloat(QStringLiteral("00"), qty), Fonte::C17);
            r.ImpD(r.linha, 136, FormatFloat(QStringLiteral("##,##0.00"), price * qty), Fonte::C17);
            total += price * qty;
            r.Avanca();
        }
        // Card 1's subtotals 13,50 + 52,00 + 115,50 + 204,00 + 317,50 give TOTAL: 702,50.
        r.ImpD(r.linha, 136, QStringLiteral("TOTAL: ") + FormatFloat(QStringLiteral("##,##0.00"), total), Fonte::B17);
        r.Avanca();
    }
    r.LinhaH(r.linha, 0, 136);
    return r.Fechar();
}
