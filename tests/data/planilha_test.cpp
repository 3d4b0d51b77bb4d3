// Lists written for spreadsheets from what the real server returns: the CSV reads back to the
// same cells, the workbook holds them as numbers, dates and text, and a failed write leaves nothing.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include "tests/support/testtools.h"
#include <QTemporaryDir>
#include "data/planilha.h"
#include "data/query.h"
#include "tests/support/csvparse.h"
#include "tests/support/testdb.h"

namespace {

// One input row, bound as the parameters of one select in SetUp; a default QVariant stands for a
// missing value, and its expected cells are empty. valor feeds both the valor and bruto columns,
// so each row expects six cells from five values.
struct Linha {
    QVariant nome, valor, qnt, data, quando;
};

// Awkward values, one row each, and the cells expected for them.
const std::vector<std::pair<Linha, QStringList>> kLinhas = {
    {{QStringLiteral("Ação \"especial\"; ok"), -1234.5, 3, QDate(2025, 1, 31), QDateTime(QDate(2025, 1, 31), QTime(8, 5))},
     {QStringLiteral("Ação \"especial\"; ok"), QStringLiteral("-1234,50"), QStringLiteral("-1234,5"), QStringLiteral("3"),
      QStringLiteral("31/01/2025"), QStringLiteral("31/01/2025 08:05:00")}},
    {{QStringLiteral("linha 1\nlinha 2\r\nfim"), 0.1, QVariant(), QVariant(), QDateTime(QDate(2025, 2, 1), QTime(0, 0))},
     {QStringLiteral("linha 1\nlinha 2\r\nfim"), QStringLiteral("0,10"), QStringLiteral("0,1"), QString(), QString(),
      QStringLiteral("01/02/2025")}},
    {{QVariant(), QVariant(), -7, QDate(1999, 12, 9), QVariant()},
     {QString(), QString(), QString(), QStringLiteral("-7"), QStringLiteral("09/12/1999"), QString()}},
    {{QStringLiteral("\"só aspas\""), 1234567.891, 0, QVariant(), QVariant()},
     {QStringLiteral("\"só aspas\""), QStringLiteral("1234567,89"), QStringLiteral("1234567,891"), QStringLiteral("0"),
      QString(), QString()}},
};

// Each entry pairs a field name with its title. bruto reads the same parameter as valor, but as a
// double with no display format, so -1234.5 is expected as -1234,50 under VALOR and as -1234,5
// under VALOR; BRUTO. The semicolon in that title puts the same awkward character in the header
// row that the first row's text has.
const QVector<ColunaPlanilha> kColunas = {
    {QStringLiteral("nome"), QStringLiteral("NOME")},
    {QStringLiteral("valor"), QStringLiteral("VALOR")},
    {QStringLiteral("bruto"), QStringLiteral("VALOR; BRUTO")},
    {QStringLiteral("qnt"), QStringLiteral("QTDE")},
    {QStringLiteral("data"), QStringLiteral("DATA")},
    {QStringLiteral("quando"), QStringLiteral("CADASTRO")},
};

class PlanilhaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // the values come back typed by the server: text, decimal, double, integer, date, datetime
        QStringList selects;
        // There is one select per row of kLinhas, each with its own parameters numbered by the row
        // index, so row 2 binds :t2, :v2, :q2, :d2 and :h2. ordem carries the index for the final
        // order by.
        for (int i = 0; i < int(kLinhas.size()); ++i)
            selects << QStringLiteral("select %1 as ordem, cast(:t%1 as char) as nome, cast(:v%1 as decimal(14,4)) as valor,"
                                      " cast(:v%1 as double) as bruto, cast(:q%1 as signed) as qnt,"
                                      " cast(:d%1 as date) as data, cast(:h%1 as datetime) as quando")
                           .arg(i);
        // union all keeps every row, and order by ordem returns them in kLinhas order, which
        // Esperado and all the tests below rely on.
        q.SQL.Add(selects.join(QStringLiteral(" union all ")) + QStringLiteral(" order by ordem"));
        for (int i = 0; i < int(kLinhas.size()); ++i) {
            const Linha& l = kLinhas[size_t(i)].first;
            q.ParamByName(QStringLiteral("t%1").arg(i)).SetValue(l.nome);
            q.ParamByName(QStringLiteral("v%1").arg(i)).SetValue(l.valor);
            q.ParamByName(QStringLiteral("q%1").arg(i)).SetValue(l.qnt);
            q.ParamByName(QStringLiteral("d%1").arg(i)).SetValue(l.data);
            q.ParamByName(QStringLiteral("h%1").arg(i)).SetValue(l.quando);
        }
        q.Open();
        // Only valor gets this format. The expected cells show it with two decimals, a comma and
        // no group separator, so 1234567.891 is expected as 1234567,89.
        q.FieldByName(QStringLiteral("valor")).SetDisplayFormat(QStringLiteral("##,##0.00"));
        // The list is left on the second row so that the CSV test can check that writing puts the
        // cursor back there.
        q.SetRecNo(2);
        // Every file path in the tests is taken from this folder, so a folder that could not be
        // made stops the test here.
        ASSERT_TRUE(pasta.isValid());
    }

    // Builds the cells the CSV must read back as: the kColunas titles as row 0, then the expected
    // cells of kLinhas in order, five rows in all.
    QVector<QStringList> Esperado() const
    {
        QVector<QStringList> linhas;
        QStringList titulos;
        for (const ColunaPlanilha& c : kColunas) titulos << c.titulo;
        linhas << titulos;
        for (const auto& [linha, celulas] : kLinhas) linhas << celulas;
        return linhas;
    }

    static QByteArray Le(const QString& arquivo)
    {
        QFile f(arquivo);
        // A file that cannot be opened reads as empty, so the caller's prefix check then fails
        // instead of anything being thrown.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A part of the workbook (it is a zip archive).
    static QString Parte(const QString& arquivo, const QString& parte)
    {
        // EXPECT is used rather than ASSERT because gtest's ASSERT macros only work in functions
        // returning void. A failed unzip is reported, and the caller still gets whatever output
        // came back.
        bool ok = false;
        // unzip -p prints the named member to standard output, so a part is read without
        // extracting anything into the folder.
        const QByteArray bytes =
            testtools::Run(QStringLiteral("unzip"), {QStringLiteral("-p"), testtools::FileArgument(arquivo), parte}, &ok);
        EXPECT_TRUE(ok);
        return QString::fromUtf8(bytes);
    }

    Query q;
    QTemporaryDir pasta;
};

} // namespace

TEST_F(PlanilhaTest, CsvReadsBackToTheSameCellsAndLeavesTheListWhereItWas)
{
    const QString arquivo = pasta.filePath(QStringLiteral("lista.csv"));
    // An empty string from GravaPlanilha means success. The failure test shows that a failed write
    // returns a message instead.
    ASSERT_EQ(GravaPlanilha(arquivo, FormatoPlanilha::Csv, q, kColunas), QString());
    const QByteArray bytes = Le(arquivo);
    // The file must begin with these three bytes. They are cut off below before the rest is
    // decoded as UTF-8 and parsed back into cells.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(LeCsv(QString::fromUtf8(bytes.mid(3))), Esperado());
    // Writing reads every row of the list, yet the cursor set by SetRecNo(2) must end where it
    // was.
    EXPECT_EQ(q.RecNo(), 2);
    // a column whose field the list lacks is there, empty
    const QVector<QStringList> comVazia = LeCsv(TextoCsv(q, {{QStringLiteral("qnt"), QStringLiteral("QTDE")},
                                                             {QStringLiteral("semcampo"), QStringLiteral("VENDEDOR")}}));
    // There is one title row plus one row per kLinhas entry, five in all. Row 1 is the first data
    // row, where qnt 3 is followed by an empty VENDEDOR cell.
    ASSERT_EQ(comVazia.size(), int(kLinhas.size()) + 1);
    EXPECT_EQ(comVazia[1], (QStringList{QStringLiteral("3"), QString()}));
}

// Each case expects a text beginning with =, +, -, @, a tab or a carriage return to come back with
// a leading apostrophe. An = in the middle is left alone, and a text that already starts with an
// apostrophe gets no second one.
TEST(PlanilhaCsv, TextsThatSpreadsheetsWouldRunAsFormulasAreWrittenAsTextAndNumbersStayNumbers)
{
    // text as typed, the cell as written
    const std::vector<std::pair<QString, QString>> casos = {
        {QStringLiteral("=cmd|' /C calc'!A0"), QStringLiteral("'=cmd|' /C calc'!A0")},
        {QStringLiteral("=HYPERLINK(\"http://x\";\"y\")"), QStringLiteral("'=HYPERLINK(\"http://x\";\"y\")")},
        {QStringLiteral("+55 16 3333"), QStringLiteral("'+55 16 3333")},
        {QStringLiteral("-2+3"), QStringLiteral("'-2+3")},
        {QStringLiteral("@SUM(A1)"), QStringLiteral("'@SUM(A1)")},
        {QStringLiteral("\t=1"), QStringLiteral("'\t=1")},
        {QStringLiteral("\r=1"), QStringLiteral("'\r=1")},
        {QStringLiteral("RUA A = B"), QStringLiteral("RUA A = B")},
        {QStringLiteral("'já citado"), QStringLiteral("'já citado")},
    };
    Query q;
    QStringList selects;
    for (int i = 0; i < int(casos.size()); ++i)
        selects << QStringLiteral("select %1 as ordem, cast(:t%1 as char) as obs, cast(-12.5 as decimal(14,4)) as valor").arg(i);
    q.SQL.Add(selects.join(QStringLiteral(" union all ")) + QStringLiteral(" order by ordem"));
    for (int i = 0; i < int(casos.size()); ++i) q.ParamByName(QStringLiteral("t%1").arg(i)).SetValue(casos[size_t(i)].first);
    q.Open();
    const QVector<QStringList> celulas =
        LeCsv(TextoCsv(q, {{QStringLiteral("obs"), QStringLiteral("OBS")}, {QStringLiteral("valor"), QStringLiteral("VALOR")}}));
    ASSERT_EQ(celulas.size(), int(casos.size()) + 1);
    for (int i = 0; i < int(casos.size()); ++i) {
        SCOPED_TRACE(casos[size_t(i)].first.toStdString());
        // The index is i + 1 because row 0 holds the titles OBS and VALOR.
        EXPECT_EQ(celulas[i + 1][0], casos[size_t(i)].second);
        // decimal(14,4) of -12.5, with no display format, is expected as -12,5, without trailing
        // zeros.
        EXPECT_EQ(celulas[i + 1][1], QStringLiteral("-12,5"));  // a negative amount stays a number
    }
}

TEST_F(PlanilhaTest, WorkbookHoldsNumbersDatesAndTextUnderBoldTitles)
{
    const QString arquivo = pasta.filePath(QStringLiteral("lista.xlsx"));
    ASSERT_EQ(GravaPlanilha(arquivo, FormatoPlanilha::Xlsx, q, kColunas), QString());
    // The sheet, the shared strings and the styles are each read as XML text out of the xlsx
    // archive.
    const QString folha = Parte(arquivo, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString textos = Parte(arquivo, QStringLiteral("xl/sharedStrings.xml"));
    const QString estilos = Parte(arquivo, QStringLiteral("xl/styles.xml"));
    // titles + the non-empty cells of the rows
    int cheias = int(kColunas.size());
    // The non-empty expected cells per row are 6, 4, 2 and 4. Adding the 6 titles gives 22 cell
    // elements, so an empty value must produce no cell element at all.
    for (const auto& [linha, celulas] : kLinhas)
        for (const QString& c : celulas) cheias += !c.isEmpty();
    EXPECT_EQ(folha.count(QStringLiteral("<c r=")), cheias);
    EXPECT_TRUE(folha.contains(QStringLiteral("<v>-1234.5</v>")));                // a number, not text
    // The fraction is 08:05 as part of a day: 485 of 1440 minutes is 0.336805..., after the day
    // number 45688.
    EXPECT_TRUE(folha.contains(QStringLiteral("<v>45688.336805555")));            // 31/01/2025 08:05 as a date
    // The text may be stored with entity-escaped quotes or with literal ones. Both are valid in
    // XML element content.
    EXPECT_TRUE(textos.contains(QStringLiteral("Ação &quot;especial&quot;; ok")) ||
                textos.contains(QStringLiteral("Ação \"especial\"; ok")));
    // The line break inside a cell must reach the shared strings; only the text up to the second
    // break is checked.
    EXPECT_TRUE(textos.contains(QStringLiteral("linha 1\nlinha 2")));
    // <b/> is the bold font used for the titles, and dd/mm/yyyy is a number format that shows date
    // values as dates.
    EXPECT_TRUE(estilos.contains(QStringLiteral("<b/>")));
    EXPECT_TRUE(estilos.contains(QStringLiteral("dd/mm/yyyy")));
}

TEST_F(PlanilhaTest, AFailedWriteSaysWhyAndLeavesNothingBehind)
{
    // a folder that is not there, and a folder where the file should be
    QDir(pasta.path()).mkdir(QStringLiteral("pasta.csv"));
    // These two folders take the names the files would get, so writing there must fail. The
    // nao/existe paths fail because their parent folders do not exist.
    QDir(pasta.path()).mkdir(QStringLiteral("pasta.xlsx"));
    struct Caso {
        QString arquivo;
        FormatoPlanilha formato;
    };
    for (const Caso& c : {Caso{pasta.filePath(QStringLiteral("nao/existe/lista.csv")), FormatoPlanilha::Csv},
                          Caso{pasta.filePath(QStringLiteral("nao/existe/lista.xlsx")), FormatoPlanilha::Xlsx},
                          Caso{pasta.filePath(QStringLiteral("pasta.csv")), FormatoPlanilha::Csv},
                          Caso{pasta.filePath(QStringLiteral("pasta.xlsx")), FormatoPlanilha::Xlsx}}) {
        SCOPED_TRACE(c.arquivo.toStdString());
        // Only the fixed opening and the full requested path are checked. The rest of the message
        // is printed when the check fails.
        const QString erro = GravaPlanilha(c.arquivo, c.formato, q, kColunas);
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível gravar a planilha em \"") + c.arquivo)) << erro.toStdString();
    }
    // A missing parent folder must not be created by the writer.
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("nao"))));
    // The folders in the way must still be folders, not replaced or emptied.
    EXPECT_TRUE(QFileInfo(pasta.filePath(QStringLiteral("pasta.csv"))).isDir());
    EXPECT_TRUE(QFileInfo(pasta.filePath(QStringLiteral("pasta.xlsx"))).isDir());
    // no half-written file nor temporary left over
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(NomeDeArquivo, KeepsLettersAndDropsWhatNamesCannotHold)
{
    const std::vector<std::pair<QString, QString>> casos = {
        {QStringLiteral("PRESTAÇÃO DE CONTAS - ROTA 4 - SP/MG - 31-01-2025"),
         QStringLiteral("PRESTAÇÃO DE CONTAS - ROTA 4 - SP-MG - 31-01-2025")},
        {QStringLiteral("a:b*c?d\"e<f>g|h\\i"), QStringLiteral("a-b-c-d-e-f-g-h-i")},
        {QStringLiteral("  muitos   brancos\te\nlinhas  "), QStringLiteral("muitos brancos-e-linhas")},
        {QStringLiteral("termina em ponto..."), QStringLiteral("termina em ponto")},
        {QStringLiteral(""), QStringLiteral("planilha")},
        {QString(200, QLatin1Char('x')), QString(120, QLatin1Char('x'))},
    };
    // The input text is printed with any mismatch, since some inputs differ from their names only
    // in invisible characters.
    for (const auto& [texto, nome] : casos) EXPECT_EQ(NomeDeArquivo(texto), nome) << texto.toStdString();
}
