/*
 * Composes a PageModel from positioned text calls. Abrir resets the model and starts the first
 * page; the Imp family and LinhaH add items to the last page; Avanca moves the `linha` cursor and
 * starts a new page past linesPerPage; and Fechar ends the run, putting the page count in place of
 * kTotalPaginas. Calls that need an open report are logged and ignored outside Abrir and Fechar.
 */
#include "report/textreport.h"
#include <QDebug>
#include "core/numberformat.h"

TextReport::TextReport(ReportSettings settings) : settings_(std::move(settings)), model_(settings_) {}

void TextReport::Abrir()
{
    // A fresh model each time, so a second run does not keep the first one's pages.
    model_ = PageModel(settings_);
    aberto_ = true;
    linha = settings_.firstBodyLine;
    StartPage();
}

void TextReport::StartPage()
{
    model_.AddPage();
    // The callback runs after the page exists, so whatever it places, a header for instance, goes
    // onto the new page.
    if (OnNewPage) OnNewPage(*this, model_.PageCount());
}

bool TextReport::CheckOpen(const char* operation) const
{
    if (!aberto_) qWarning("report \"%s\": %s outside Abrir/Fechar ignored", qPrintable(settings_.title), operation);
    return aberto_;
}

void TextReport::Place(int lin, int coluna, const QString& texto, ModosFonte modos, Alinhamento align)
{
    TextItem t;
    t.line = lin;
    t.column = coluna;
    t.align = align;
    // Accents are handled when the text is placed, so the model holds the text as it prints.
    t.text = AplicaAcentuacao(texto, settings_.accents);
    t.modes = modos;
    t.cpi = CpiDosModos(modos, settings_.cpi);
    // At 12 cpi by default a comp17 letter takes 12 / 17 ≈ 0.71 columns; without a comp mode the
    // width is 1.
    t.charWidth = double(settings_.cpi) / t.cpi;
    model_.LastPage().texts.append(t);
}

void TextReport::Imp(int lin, int coluna, const QString& texto)
{
    ImpF(lin, coluna, texto, {});
}

void TextReport::ImpF(int lin, int coluna, const QString& texto, ModosFonte modos)
{
    if (CheckOpen("ImpF")) Place(lin, coluna, texto, modos, Alinhamento::Esquerda);
}

void TextReport::ImpD(int lin, int coluna, const QString& texto, ModosFonte modos)
{
    if (CheckOpen("ImpD")) Place(lin, coluna, texto, modos, Alinhamento::Direita);
}

void TextReport::ImpC(int lin, int coluna, const QString& texto, ModosFonte modos)
{
    if (CheckOpen("ImpC")) Place(lin, coluna, texto, modos, Alinhamento::Centro);
}

QString ValorMascarado(const QString& mascara, const QString& formatado)
{
    // The field takes the length of the mask's first ';' section: "#,##0.00;-#,##0.00" gives 8, so
    // values with that mask line up at the same right edge.
    return PadLeft(formatado, int(mascara.section(QLatin1Char(';'), 0, 0).size()));
}

void TextReport::ImpVal(int lin, int coluna, const QString& mascara, double valor, ModosFonte modos)
{
    ImpF(lin, coluna, ValorMascarado(mascara, FormatFloat(mascara, valor)), modos);
}

void TextReport::ImpVal(int lin, int coluna, const QString& mascara, Money valor, ModosFonte modos)
{
    ImpF(lin, coluna, ValorMascarado(mascara, FormatMoney(mascara, valor)), modos);
}

void TextReport::LinhaH(int lin, int primeiraColuna, int ultimaColuna)
{
    if (CheckOpen("LinhaH")) model_.LastPage().rules.append({lin, primeiraColuna, ultimaColuna});
}

void TextReport::Novapagina()
{
    if (CheckOpen("Novapagina")) StartPage();
}

void TextReport::Avanca(int passo)
{
    linha += passo;
    if (linha > settings_.linesPerPage) {
        linha = settings_.firstBodyLine;
        Novapagina();
    }
}

const PageModel& TextReport::Fechar()
{
    // Fechar on a report that is not open hands back the model without replacing the token.
    if (!CheckOpen("Fechar")) return model_;
    aberto_ = false;
    // Runs after the last page exists, so every page gets the final count.
    model_.ReplaceInTexts(kTotalPaginas, QString::number(model_.PageCount()));
    return model_;
}
