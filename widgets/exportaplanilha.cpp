/*
 * Exports a grid's data set to a spreadsheet file. ExportaParaPlanilha first refuses a missing or
 * empty set. It then proposes a path built by PastaProposta and NomeProposto and asks for a file
 * and type. Formato makes the extension match the chosen type, and GravaPlanilha writes the grid's
 * visible columns. After a successful write the folder is stored both in UltimaPasta and in
 * lembranca under "exportacao/pasta", and PastaProposta tries those two first the next time.
 */
#include "widgets/exportaplanilha.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTabWidget>
#include "data/dataset.h"
#include "widgets/dbgrid.h"
#include "widgets/lembranca.h"
#include "widgets/seams.h"

namespace {

const QString kTitulo = QStringLiteral("Exportar para planilha");
const QString kFiltroCsv = QStringLiteral("Planilha CSV (*.csv)");
const QString kFiltroXlsx = QStringLiteral("Pasta de trabalho do Excel (*.xlsx)");

// Where the last export went, proposed again during the session.
// The folder of the last export: the user's, kept between sessions when the program keeps what
// the user arranged; else for this session.
QString& UltimaPasta()
{
    // A function-local static, so it lives for the whole run and stays empty until the first
    // successful export.
    static QString pasta;
    return pasta;
}

QString PastaProposta()
{
    const QString lembrada = lembranca::Le(QStringLiteral("exportacao/pasta")).toString();
    // Le gives a null value while lembranca is off, so the text is empty and the session folder is
    // tried next. A folder that no longer exists is skipped.
    if (!lembrada.isEmpty() && QDir(lembrada).exists()) return lembrada;
    if (!UltimaPasta().isEmpty() && QDir(UltimaPasta()).exists()) return UltimaPasta();
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // writableLocation may return an empty string, hence the home folder as the last resort.
    return documentos.isEmpty() ? QDir::homePath() : documentos;
}

// The captions of the tabs holding the grid, outermost first.
QStringList Abas(const QWidget* grade)
{
    QStringList abas;
    // A tab page sits in the tab widget's internal stack, so the tab widget is looked for two
    // levels up, and indexOf confirms that w really is one of its pages.
    for (const QWidget* w = grade; w && !w->isWindow(); w = w->parentWidget()) {
        const auto* abasPai = qobject_cast<const QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget()
                                                                                : nullptr);
        if (!abasPai) continue;
        const int i = abasPai->indexOf(const_cast<QWidget*>(w));
        // The walk goes from the grid outward, so prepend puts the outermost caption first. A grid
        // on tab "Vendas" inside tab "Relatórios" gives ["Relatórios", "Vendas"]. The '&' mnemonic
        // markers are removed from each caption.
        if (i >= 0) abas.prepend(abasPai->tabText(i).remove(QLatin1Char('&')));
    }
    return abas;
}

// The file's format by the type chosen, its extension set to match.
FormatoPlanilha Formato(const QString& filtro, QString& arquivo)
{
    // Any filter text other than the xlsx one, an empty one included, means CSV.
    const FormatoPlanilha formato = filtro == kFiltroXlsx ? FormatoPlanilha::Xlsx : FormatoPlanilha::Csv;
    const QString extensao = formato == FormatoPlanilha::Xlsx ? QStringLiteral("xlsx") : QStringLiteral("csv");
    const QFileInfo info(arquivo);
    const QString atual = info.suffix().toLower();
    // Only a csv or xlsx suffix, in any case, is replaced. "lista.CSV" with xlsx chosen becomes
    // "lista.xlsx", while "lista.txt" becomes "lista.txt.csv".
    if (atual == QLatin1String("csv") || atual == QLatin1String("xlsx")) arquivo.chop(atual.size() + 1);
    arquivo += QLatin1Char('.') + extensao;
    return formato;
}

} // namespace

QString NomeProposto(const DBGrid* grade, const QDate& dia)
{
    QStringList partes;
    const QString tela = grade->window()->windowTitle().trimmed();
    if (!tela.isEmpty()) partes << tela;
    for (const QString& aba : Abas(grade))
        if (!partes.contains(aba)) partes << aba;
    const QString dica = grade->ExportHint().trimmed();
    if (!dica.isEmpty()) partes << dica;
    // Day, month and four-digit year with leading zeros, joined by dashes so the result stays
    // usable in a file name.
    partes << dia.toString(QStringLiteral("dd-MM-yyyy"));
    return NomeDeArquivo(partes.join(QStringLiteral(" - ")));
}

void ExportaParaPlanilha(DBGrid* grade)
{
    QWidget* tela = grade->window();
    DataSet* dados = grade->GetDataSet();
    if (!dados || dados->IsEmpty()) {
        ui::MsgBox(QStringLiteral("Atenção"), QStringLiteral("Não há dados para exportar"), ui::MsgIcon::Warning,
                   ui::MsgButtons::Ok, tela);
        return;
    }
    const QString proposto =
        QDir(PastaProposta()).filePath(NomeProposto(grade, QDate::currentDate()) + QStringLiteral(".csv"));
    ui::SaveFileAnswer resposta = ui::SaveFileName({kTitulo, proposto, {kFiltroCsv, kFiltroXlsx}, tela});
    // An empty path means the dialog was cancelled.
    if (resposta.path.isEmpty()) return;
    QString arquivo = resposta.path;
    const FormatoPlanilha formato = Formato(resposta.filter, arquivo);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The error comes back as text, and empty means the file was written.
    const QString erro = GravaPlanilha(arquivo, formato, *dados, grade->VisibleColumns());
    QApplication::restoreOverrideCursor();
    if (!erro.isEmpty()) {
        ui::MsgBox(kTitulo, erro, ui::MsgIcon::Error, ui::MsgButtons::Ok, tela);
        return;
    }
    // The folder is remembered only after a write that succeeded.
    UltimaPasta() = QFileInfo(arquivo).absolutePath();
    lembranca::Grava(QStringLiteral("exportacao/pasta"), UltimaPasta());
    ui::MsgBox(kTitulo,
               QStringLiteral("Planilha gravada com %1 linha(s) em\n%2").arg(dados->RecordCount()).arg(QDir::toNativeSeparators(arquivo)),
               ui::MsgIcon::Information, ui::MsgButtons::Ok, tela);
}
