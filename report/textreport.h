#pragma once
#include <functional>
#include "core/money.h"
#include "report/pagemodel.h"

// The reports' separator lines, as wide as the narrow reports.
inline const QString traco(96, QLatin1Char('-'));
inline const QString traco2(96, QLatin1Char('='));

// A text-mode report: text placed at (line, column) in font modes, composed into pages of a fixed
// number of lines. Abrir starts page 1, Novapagina the next one; both call OnNewPage, which prints
// the page header. Fechar finishes the pages (the token "&page&" becomes the number of pages); the
// finished page model is then shown, printed or saved by whoever asked for the report (the preview
// is in report/ui), so a report is built without any screen.
//
//     TextReport RDprint2({.title = "Despesas", .columns = 96, .cpi = 12, .firstBodyLine = 6});
//     RDprint2.OnNewPage = [](TextReport& r, int pagina) {
//         r.ImpC(1, 48, "RELAÇÃO DE DESPESAS", Fonte::B12);
//         r.ImpD(1, 96, "PÁGINA " + QString::number(pagina) + " de &page&", Fonte::C20);
//     };
//     RDprint2.Abrir();                      // linha is now 6, the first body line
//     RDprint2.ImpVal(RDprint2.linha, 80, "##,##0.00", 10.0, Fonte::C17);
//     RDprint2.Avanca();
//     RDprint2.ImpF(RDprint2.linha, 1, traco);
//     const PageModel& pages = RDprint2.Fechar();
class TextReport {
public:
    static inline const QString kTotalPaginas = QStringLiteral("&page&");

    explicit TextReport(ReportSettings settings = {});

    // Changes take effect at the next Abrir (the accent mode at the next text placed).
    ReportSettings& Settings() { return settings_; }
    const ReportSettings& Settings() const { return settings_; }
    void SetAcentuacao(Acentuacao modo) { settings_.accents = modo; }

    // The page-header event: the report and the number of the page just started.
    std::function<void(TextReport& sender, int pagina)> OnNewPage;

    void Abrir();
    void Imp(int lin, int coluna, const QString& texto);
    void ImpF(int lin, int coluna, const QString& texto, ModosFonte modos = {});
    void ImpD(int lin, int coluna, const QString& texto, ModosFonte modos = {});
    void ImpC(int lin, int coluna, const QString& texto, ModosFonte modos = {});
    // The value written with the mask and preceded by spaces up to the length of the mask's
    // first section, printed from the column.
    void ImpVal(int lin, int coluna, const QString& mascara, double valor, ModosFonte modos = {});
    void ImpVal(int lin, int coluna, const QString& mascara, Money valor, ModosFonte modos = {});
    void LinhaH(int lin, int primeiraColuna, int ultimaColuna);
    void Novapagina();
    // Finishes the report and returns its pages. Outside an open report it changes nothing and
    // returns the pages as they are (the last finished report, none before the first Abrir).
    const PageModel& Fechar();

    // The current line of the body, where the report's layout prints next. Abrir puts it on the
    // first body line; the layout sets it and adds to it freely ("add 1 without check").
    int linha = 0;

    // The reports' "advance": adds `passo` to `linha`; past the page's last line it starts a new
    // page and goes to the first body line.
    void Avanca(int passo = 1);

    bool Aberto() const { return aberto_; }
    int Pagina() const { return model_.PageCount(); }
    const PageModel& Model() const { return model_; }

private:
    void Place(int lin, int coluna, const QString& texto, ModosFonte modos, Alinhamento align);
    bool CheckOpen(const char* operation) const;
    void StartPage();

    ReportSettings settings_;
    PageModel model_;
    bool aberto_ = false;
};

// Text of a mask's value padded on the left to the length of the mask's first section.
QString ValorMascarado(const QString& mascara, const QString& formatado);
