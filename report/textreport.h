#pragma once
#include <functional>
#include "core/money.h"
#include "report/pagemodel.h"

// A text-mode report: text placed at (line, column) in font modes, composed into pages of a fixed
// number of lines. Abrir starts page 1, Novapagina the next one; both call OnNewPage, which prints
// the page header. Fechar finishes the pages (the token "&page&" becomes the number of pages) and
// shows the report through ShowReport (the preview window, unless a test replaced it).
//
//     TextReport RDprint2({.title = "Despesas", .columns = 96, .cpi = 12, .firstBodyLine = 6});
//     RDprint2.OnNewPage = [](TextReport& r, int pagina) {
//         r.ImpC(1, 48, "RELAÇÃO DE DESPESAS", Fonte::B12);
//         r.ImpD(1, 96, "PÁGINA " + QString::number(pagina) + " de &page&", Fonte::C20);
//     };
//     RDprint2.Abrir();
//     int linha = 6;
//     RDprint2.ImpVal(linha, 80, "##,##0.00", 10.0, Fonte::C17);
//     RDprint2.Avanca(linha);
//     RDprint2.Fechar();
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
    void Imp(int linha, int coluna, const QString& texto);
    void ImpF(int linha, int coluna, const QString& texto, ModosFonte modos = {});
    void ImpD(int linha, int coluna, const QString& texto, ModosFonte modos = {});
    void ImpC(int linha, int coluna, const QString& texto, ModosFonte modos = {});
    // The value written with the mask and preceded by spaces up to the length of the mask's
    // first section, printed from the column.
    void ImpVal(int linha, int coluna, const QString& mascara, double valor, ModosFonte modos = {});
    void ImpVal(int linha, int coluna, const QString& mascara, Money valor, ModosFonte modos = {});
    void LinhaH(int linha, int primeiraColuna, int ultimaColuna);
    void Novapagina();
    void Fechar();

    // The reports' "advance": adds `passo` to the line; past the page's last line it starts a new
    // page and goes to the first body line.
    void Avanca(int& linha, int passo = 1);

    bool Aberto() const { return aberto_; }
    int Pagina() const { return model_.PageCount(); }
    const PageModel& Model() const { return model_; }

private:
    void Place(int linha, int coluna, const QString& texto, ModosFonte modos, Alinhamento align);
    bool CheckOpen(const char* operation) const;
    void StartPage();

    ReportSettings settings_;
    PageModel model_;
    bool aberto_ = false;
};

// Text of a mask's value padded on the left to the length of the mask's first section.
QString ValorMascarado(const QString& mascara, const QString& formatado);
