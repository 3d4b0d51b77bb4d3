// The .xlsx form of a sheet, written with libxlsxwriter into a temporary folder and then put in
// place whole, so a failed write never leaves a broken workbook where the user asked for it.
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QTemporaryDir>
#include <xlsxwriter.h>
#include "data/dataset.h"
#include "data/planilhacelulas.h"

namespace planilha {
namespace {

constexpr int kMaxTexto = 32767;   // the most a cell of a workbook holds
// How many of the first rows Monta measures to size each column; a longer set is judged by these
// 200 alone, so a wider value further down can overflow its column.
constexpr int kAmostraLargura = 200;

// The workbook's cell formats, made once each.
class Formatos {
public:
    explicit Formatos(lxw_workbook* livro) : livro_(livro) {}

    lxw_format* Titulo()
    {
        if (!titulo_) {
            titulo_ = workbook_add_format(livro_);
            format_set_bold(titulo_);
        }
        return titulo_;
    }
    // One format per count of decimals, kept in numeros_ so that every cell with the same decimals
    // shares it: 2 gives the mask "#,##0.00", while 0 gives "0", with no thousands separator.
    lxw_format* Numero(int casas)
    {
        // A reference into the hash: operator[] inserts a null entry on first use, so the
        // assignment below stores the new format in place.
        lxw_format*& f = numeros_[casas];
        if (!f) {
            f = workbook_add_format(livro_);
            QByteArray mascara = casas == 0 ? QByteArrayLiteral("0") : QByteArrayLiteral("#,##0.");
            if (casas > 0) mascara += QByteArray(casas, '0');
            format_set_num_format(f, mascara.constData());
        }
        return f;
    }
    // Keyed by the mask's bytes rather than its pointer, so equal masks passed from different
    // literals still share one format.
    lxw_format* Data(const char* mascara)
    {
        lxw_format*& f = datas_[QByteArray(mascara)];
        if (!f) {
            f = workbook_add_format(livro_);
            format_set_num_format(f, mascara);
        }
        return f;
    }

private:
    lxw_workbook* livro_;
    lxw_format* titulo_ = nullptr;
    QHash<int, lxw_format*> numeros_;
    QHash<QByteArray, lxw_format*> datas_;
};

lxw_datetime Quando(const QDate& d, const QTime& t)
{
    lxw_datetime q{};
    if (d.isValid()) {
        q.year = d.year();
        q.month = d.month();
        q.day = d.day();
    }
    q.hour = t.hour();
    q.min = t.minute();
    q.sec = t.second() + t.msec() / 1000.0;
    return q;
}

// Writes one value into its cell by the field's kind. A NULL leaves the cell blank, numbers go in
// as doubles, and dates and times go in as date-times with a fixed mask. Strings, and anything
// that leaves the switch, go in as UTF-8 text.
lxw_error Escreve(lxw_worksheet* folha, Formatos& formatos, lxw_row_t linha, lxw_col_t coluna, const Field& campo,
                  const QVariant& valor)
{
    if (valor.isNull()) return LXW_NO_ERROR;
    switch (campo.Kind()) {
    case FieldKind::Integer:
    case FieldKind::LargeInt:
        return worksheet_write_number(folha, linha, coluna, double(valor.toLongLong()), nullptr);
    case FieldKind::Float: {
        const int casas = CasasDecimais(campo);
        // A negative count (a floating field with no mask) writes with no format, so the workbook
        // shows as many decimals as the value has.
        return worksheet_write_number(folha, linha, coluna, valor.toDouble(),
                                      casas < 0 ? nullptr : formatos.Numero(casas));
    }
    case FieldKind::Date: {
        lxw_datetime q = Quando(valor.toDate(), QTime(0, 0));
        return worksheet_write_datetime(folha, linha, coluna, &q, formatos.Data("dd/mm/yyyy"));
    }
    case FieldKind::Time: {
        lxw_datetime q = Quando(QDate(), valor.toTime());
        return worksheet_write_datetime(folha, linha, coluna, &q, formatos.Data("hh:mm:ss"));
    }
    case FieldKind::DateTime: {
        const QDateTime dt = valor.toDateTime();
        lxw_datetime q = Quando(dt.date(), dt.time());
        // A value at exactly 00:00:00 is shown as a date alone; one at 00:00:01 also gets its
        // time.
        const bool soData = dt.time() == QTime(0, 0);
        return worksheet_write_datetime(folha, linha, coluna, &q,
                                        formatos.Data(soData ? "dd/mm/yyyy" : "dd/mm/yyyy hh:mm:ss"));
    }
    case FieldKind::String:
        break;
    }
    const QString texto = valor.toString();
    // An empty text leaves the cell blank, like a NULL, instead of writing an empty string.
    if (texto.isEmpty()) return LXW_NO_ERROR;
    return worksheet_write_string(folha, linha, coluna, texto.left(kMaxTexto).toUtf8().constData(), nullptr);
}

// Builds the workbook at `caminho`; the library's error text when it fails.
QString Monta(const QByteArray& caminho, const DataSet& dados, const QVector<ColunaPlanilha>& colunas)
{
    lxw_workbook* livro = workbook_new(caminho.constData());
    if (!livro) return QStringLiteral("não foi possível criar a planilha");
    // The only sheet: row 0 holds the titles, and the set's row r goes to row r + 1.
    lxw_worksheet* folha = workbook_add_worksheet(livro, "Planilha");
    Formatos formatos(livro);
    const QVector<Field*> campos = Campos(dados, colunas);
    const int linhas = Linhas(dados);
    lxw_error erro = LXW_NO_ERROR;
    // Both loops stop at the first library error, which is kept in erro and reported only after
    // the workbook has been closed.
    for (int c = 0; c < colunas.size() && !erro; ++c) {
        const QString titulo = colunas[c].titulo.isEmpty() ? colunas[c].campo : colunas[c].titulo;
        erro = worksheet_write_string(folha, 0, lxw_col_t(c), titulo.toUtf8().constData(), formatos.Titulo());
        // as wide as the title and the first rows need, within reason
        int largura = int(titulo.size());
        // A column whose field is null is sized by its title alone, and its cells below are left
        // empty.
        if (Field* f = campos[c])
            for (int r = 0; r < qMin(linhas, kAmostraLargura); ++r)
                largura = qMax(largura, int(Texto(*f, dados.ValueAt(r, f->Index())).size()));
        // The width is the longest of the title and the sampled texts plus 2, kept between 6 and
        // 60: a 3-character title with cells of up to 10 gives 12, and cells of 80 give 60.
        worksheet_set_column(folha, lxw_col_t(c), lxw_col_t(c), qBound(6, largura + 2, 60), nullptr);
    }
    for (int r = 0; r < linhas && !erro; ++r)
        for (int c = 0; c < campos.size() && !erro; ++c)
            if (Field* f = campos[c])
                erro = Escreve(folha, formatos, lxw_row_t(r + 1), lxw_col_t(c), *f, dados.ValueAt(r, f->Index()));
    // Freezing row 0 keeps the titles in view; the filter spans from the titles to the last data
    // row (row linhas) across every column.
    if (!erro && !colunas.isEmpty()) {
        worksheet_freeze_panes(folha, 1, 0);
        worksheet_autofilter(folha, 0, 0, lxw_row_t(linhas), lxw_col_t(colunas.size() - 1));
    }
    // Closed even after an error, so the library releases the workbook; a write error, when there
    // is one, is reported ahead of the close's.
    const lxw_error fechou = workbook_close(livro);
    if (erro) return QString::fromUtf8(lxw_strerror(erro));
    if (fechou) return QString::fromUtf8(lxw_strerror(fechou));
    return {};
}

} // namespace

// Builds the workbook in a temporary folder that is removed when temporaria goes out of scope,
// then copies its bytes through QSaveFile, which replaces the target only on a successful commit.
// Returns an empty string on success, otherwise the text from ErroAoGravar.
QString GravaXlsx(const QString& arquivo, const DataSet& dados, const QVector<ColunaPlanilha>& colunas)
{
    QTemporaryDir temporaria;
    if (!temporaria.isValid()) return ErroAoGravar(arquivo, temporaria.errorString());
    const QString rascunho = temporaria.filePath(QStringLiteral("planilha.xlsx"));
    // QFile::encodeName gives the path in the local 8-bit encoding that the C library opens files
    // with.
    if (const QString erro = Monta(QFile::encodeName(rascunho), dados, colunas); !erro.isEmpty())
        return ErroAoGravar(arquivo, erro);
    QFile pronto(rascunho);
    if (!pronto.open(QIODevice::ReadOnly)) return ErroAoGravar(arquivo, pronto.errorString());
    QSaveFile destino(arquivo);
    if (!destino.open(QIODevice::WriteOnly)) return ErroAoGravar(arquivo, destino.errorString());
    destino.write(pronto.readAll());
    if (!destino.commit()) return ErroAoGravar(arquivo, destino.errorString());
    return {};
}

} // namespace planilha
