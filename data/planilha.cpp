/*
 * Writes a data set's chosen columns out as a spreadsheet. TextoCsv resolves each column to a
 * field once (Campos) and writes the title row. It then reads every row in place through ValueAt,
 * turns each value into text with Texto and adds it through Celula; text fields first pass through
 * TextoSemFormula. GravaCsv puts that text into a QSaveFile after the byte-order mark, and
 * GravaPlanilha picks it or the .xlsx writer by format. Failures come back as ErroAoGravar's
 * Portuguese text, and an empty string means the file was written.
 */
#include "data/planilha.h"
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include "core/numberformat.h"
#include "core/userformats.h"
#include "data/dataset.h"
#include "data/planilhacelulas.h"

namespace planilha {

QVector<Field*> Campos(const DataSet& dados, const QVector<ColunaPlanilha>& colunas)
{
    QVector<Field*> campos;
    campos.reserve(colunas.size());
    // One entry per column, in column order; an inactive set gives null entries, and any null
    // entry leaves that column's cells empty while its separators are still written.
    for (const ColunaPlanilha& c : colunas) campos << (dados.Active() ? dados.FindField(c.campo) : nullptr);
    return campos;
}

// An inactive set counts as empty, so only the title line is written.
int Linhas(const DataSet& dados) { return dados.Active() ? dados.RecordCount() : 0; }

int CasasDecimais(const Field& campo)
{
    if (campo.Kind() != FieldKind::Float) return 0;
    // Returns 0 for non-float fields, -1 for a float with no display format (meaning every
    // decimal), else the 0s and #s right after the dot of the first section: "#,##0.00;-#,##0.00"
    // gives 2, "#,##0" gives 0.
    const QString secao = campo.DisplayFormat().section(QLatin1Char(';'), 0, 0);
    if (secao.isEmpty()) return -1;
    const int ponto = int(secao.indexOf(QLatin1Char('.')));
    if (ponto < 0) return 0;
    int casas = 0;
    for (int i = ponto + 1; i < secao.size() && (secao[i] == QLatin1Char('0') || secao[i] == QLatin1Char('#')); ++i)
        ++casas;
    return casas;
}

QString Numero(const Field& campo, const QVariant& valor)
{
    // Integers go out as plain digits, with no thousands separators.
    if (campo.Kind() != FieldKind::Float) return QString::number(valor.toLongLong());
    const int casas = CasasDecimais(campo);
    if (casas < 0) {
        // every decimal the value has, never an exponent
        QString s = QString::number(valor.toDouble(), 'f', QLocale::FloatingPointShortest);
        return s.replace(QLatin1Char('.'), DecimalSeparator());
    }
    // The mask drops any thousands grouping of the field's own format: 2 decimals gives "0.00".
    QString mascara = QStringLiteral("0");
    if (casas > 0) mascara += QLatin1Char('.') + QString(casas, QLatin1Char('0'));
    return FormatFloat(mascara, valor.toDouble());
}

QString Texto(const Field& campo, const QVariant& valor)
{
    // NULL becomes an empty cell whatever the field's kind.
    if (valor.isNull()) return {};
    switch (campo.Kind()) {
    case FieldKind::Integer:
    case FieldKind::LargeInt:
    case FieldKind::Float:
        return Numero(campo, valor);
    case FieldKind::Date:
        return FormatShortDate(valor.toDate());
    case FieldKind::Time:
        return FormatLongTime(valor.toTime());
    case FieldKind::DateTime: {
        const QDateTime dt = valor.toDateTime();
        // A value exactly at midnight is written as its date alone.
        return dt.time() == QTime(0, 0) ? FormatShortDate(dt.date()) : FormatDateTime(dt);
    }
    case FieldKind::String:
        break;
    }
    return valor.toString();
}

} // namespace planilha

namespace {

// A text a spreadsheet would take for a formula (=, +, -, @, or a tab or carriage return before
// one) is written after an apostrophe, which the spreadsheet shows as the text itself.
QString TextoSemFormula(const QString& texto)
{
    static const QString inicioDeFormula = QStringLiteral("=+-@\t\r");
    // Only the first character is checked; a formula sign later in the text is left alone.
    if (!texto.isEmpty() && inicioDeFormula.contains(texto.front())) return QLatin1Char('\'') + texto;
    return texto;
}

void Celula(QString& saida, const QString& texto)
{
    static const QRegularExpression especial(QStringLiteral("[;\"\r\n]"));
    // Quoting happens only when a separator, quote or line break is present: a"b;c is written as
    // "a""b;c".
    if (!texto.contains(especial)) {
        saida += texto;
        return;
    }
    saida += QLatin1Char('"');
    saida += QString(texto).replace(QLatin1Char('"'), QStringLiteral("\"\""));
    saida += QLatin1Char('"');
}

QString GravaCsv(const QString& arquivo, const DataSet& dados, const QVector<ColunaPlanilha>& colunas)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // leaves any existing file untouched.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly)) return planilha::ErroAoGravar(arquivo, f.errorString());
    // The byte-order mark the header promises, written before the text.
    f.write("\xEF\xBB\xBF");
    f.write(TextoCsv(dados, colunas).toUtf8());
    // A failed write also surfaces here, since QSaveFile refuses to commit after a write error.
    if (!f.commit()) return planilha::ErroAoGravar(arquivo, f.errorString());
    return {};
}

} // namespace

namespace planilha {

QString ErroAoGravar(const QString& arquivo, const QString& motivo)
{
    QString texto = QStringLiteral("Não foi possível gravar a planilha em \"%1\". Verifique se a pasta existe, "
                                   "se há permissão para gravar nela e se o arquivo não está aberto em outro "
                                   "programa.")
                        .arg(arquivo);
    // The system's reason, when there is one, follows after a blank line.
    if (!motivo.isEmpty()) texto += QStringLiteral("\n\nMotivo: ") + motivo;
    return texto;
}

} // namespace planilha

QString TextoCsv(const DataSet& dados, const QVector<ColunaPlanilha>& colunas)
{
    const QVector<Field*> campos = planilha::Campos(dados, colunas);
    const int linhas = planilha::Linhas(dados);
    QString saida;
    // A capacity hint only, about 12 characters per cell with at least one column: 100 rows of 5
    // columns reserve 101 × 5 × 12 = 6060.
    saida.reserve((linhas + 1) * qMax<qsizetype>(colunas.size(), 1) * 12);
    for (int c = 0; c < colunas.size(); ++c) {
        if (c) saida += QLatin1Char(';');
        // A column without a title is headed by its field name.
        Celula(saida, colunas[c].titulo.isEmpty() ? colunas[c].campo : colunas[c].titulo);
    }
    saida += QStringLiteral("\r\n");
    for (int r = 0; r < linhas; ++r) {
        for (int c = 0; c < campos.size(); ++c) {
            if (c) saida += QLatin1Char(';');
            if (Field* f = campos[c]) {
                // ValueAt reads row r directly, so the set's current record does not move.
                const QString texto = planilha::Texto(*f, dados.ValueAt(r, f->Index()));
                // numbers and dates stay what they are; only texts can smuggle a formula
                Celula(saida, f->Kind() == FieldKind::String ? TextoSemFormula(texto) : texto);
            }
        }
        saida += QStringLiteral("\r\n");
    }
    return saida;
}

QString GravaPlanilha(const QString& arquivo, FormatoPlanilha formato, const DataSet& dados,
                      const QVector<ColunaPlanilha>& colunas)
{
    return formato == FormatoPlanilha::Xlsx ? planilha::GravaXlsx(arquivo, dados, colunas)
                                            : GravaCsv(arquivo, dados, colunas);
}

QString NomeDeArquivo(const QString& texto)
{
    // Path separators, wildcards, quotes, angle brackets, the pipe and control characters each
    // become "-".
    static const QRegularExpression proibidos(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f\\x7f]"));
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    QString nome = QString(texto).replace(proibidos, QStringLiteral("-")).replace(brancos, QStringLiteral(" "));
    // Cut to 120 characters before trimming, so the result can be shorter.
    nome = nome.left(120).trimmed();
    // Windows refuses names ending in a dot or a blank
    while (nome.endsWith(QLatin1Char('.')) || nome.endsWith(QLatin1Char(' '))) nome.chop(1);
    // A text with nothing left still gives a usable name.
    return nome.isEmpty() ? QStringLiteral("planilha") : nome;
}
