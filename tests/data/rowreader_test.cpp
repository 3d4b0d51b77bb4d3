// Rows read straight from the client library must be the very values Qt's driver gives: the same
// type, the same NULLs, the same value, for every kind of column the server sends.
#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QSqlRecord>
#include <cmath>
#include "data/query.h"
#include "data/rowreader.h"
#include "tests/support/testdb.h"

namespace {

QString Descreve(const QVariant& v)
{
    QString valor = v.toString();
    if (v.typeId() == QMetaType::QDateTime) valor = v.toDateTime().toString(Qt::ISODateWithMs) + QLatin1Char(' ') + QString::number(int(v.toDateTime().timeSpec()));
    if (v.typeId() == QMetaType::QByteArray) valor = QString::fromLatin1(v.toByteArray().toHex());
    if (v.typeId() == QMetaType::Double) valor = QString::number(v.toDouble(), 'g', 17);
    return QStringLiteral("%1 %2 %3").arg(QLatin1String(v.typeName() ? v.typeName() : "invalid")).arg(v.isNull() ? QStringLiteral("NULL") : QString()).arg(valor);
}

// Every value of `statement`, through the driver, through the reader and through a query (which
// runs `consulta` when given: a query reads TIME columns as times of day, so those stay out).
void Compara(const QString& statement, int linhasEsperadas, const QString& consulta = {})
{
    QStringList pelaBiblioteca, peloDriver;
    {
        QSqlQuery q = testdb::Admin().run(statement, {});
        const int n = q.record().count();
        while (q.next())
            for (int i = 0; i < n; ++i) peloDriver << q.record().fieldName(i) + QLatin1Char('=') + Descreve(q.value(i));
    }
    QSqlQuery q = testdb::Admin().run(statement, {});
    RowReader r(q);
    ASSERT_TRUE(r.Valid());
    EXPECT_EQ(r.Size(), linhasEsperadas);
    const int n = q.record().count();
    while (r.Next())
        for (int i = 0; i < n; ++i) pelaBiblioteca << q.record().fieldName(i) + QLatin1Char('=') + Descreve(r.Value(i));
    EXPECT_EQ(pelaBiblioteca.size(), linhasEsperadas * n);
    EXPECT_EQ(pelaBiblioteca, peloDriver);
    // each value as one type, read without a QVariant, is the value converted as QVariant converts
    // it; and a query read forward hands the same rows
    QStringList adiante;
    Query forward(nullptr, &testdb::Admin());
    forward.SQL.Add(statement);
    forward.ForEachRow([&](const ReadRow& linha) {
        for (int i = 0; i < n; ++i) {
            const QVariant v = linha.Value(i);
            adiante << q.record().fieldName(i) + QLatin1Char('=') + Descreve(v);
            const QString onde = adiante.last();
            EXPECT_EQ(linha.IsNull(i), v.isNull()) << qPrintable(onde);
            if (v.isNull()) {  // nothing, of every type (where QVariant would make "0" of a number)
                EXPECT_EQ(linha.Integer(i), 0) << qPrintable(onde);
                EXPECT_EQ(linha.Real(i), 0) << qPrintable(onde);
                EXPECT_TRUE(linha.Text(i).isEmpty()) << qPrintable(onde);
                EXPECT_FALSE(linha.Date(i).isValid()) << qPrintable(onde);
                continue;
            }
            EXPECT_EQ(linha.Integer(i), v.toLongLong()) << qPrintable(onde);
            const double real = linha.Real(i), esperado = v.toDouble();
            EXPECT_TRUE(real == esperado || (std::isnan(real) && std::isnan(esperado))) << qPrintable(onde);
            EXPECT_EQ(linha.Text(i), v.toString()) << qPrintable(onde);
            EXPECT_EQ(linha.Date(i), v.toDate()) << qPrintable(onde);
        }
    });
    EXPECT_EQ(adiante, peloDriver);
    // and through a query, whose texts and dates wait as bytes until read: read in reverse order,
    // so each value is converted on its own
    Query query(nullptr, &testdb::Admin());
    query.SQL.Add(consulta.isEmpty() ? statement : consulta);
    query.Open();
    QStringList pelaConsulta;
    for (int linha = query.RecordCount() - 1; linha >= 0; --linha)
        for (int i = query.FieldCount() - 1; i >= 0; --i)
            pelaConsulta.prepend(query.Fields(i).FieldName() + QLatin1Char('=') + Descreve(query.ValueAt(linha, i)));
    QStringList esperado;
    for (const QString& e : peloDriver)
        if (query.FindField(e.section(QLatin1Char('='), 0, 0))) esperado << e;
    // a NULL is an empty value in a query, whatever the column's type
    static const QRegularExpression nulo(QStringLiteral("=[^ ]* NULL .*$"));
    for (QString& e : esperado) e.replace(nulo, QStringLiteral("=invalid NULL "));
    EXPECT_EQ(pelaConsulta, esperado);
}

TEST(RowReader, CadaTipoDeColunaComoODriverOLe)
{
    Connection& c = testdb::Admin();
    c.run(QStringLiteral("DROP TABLE IF EXISTS tipos"), {});
    c.run(QStringLiteral(
        "CREATE TABLE tipos (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, ti TINYINT, tu TINYINT UNSIGNED, "
        "si SMALLINT, su SMALLINT UNSIGNED, mi MEDIUMINT, i INT, iu INT UNSIGNED, bi BIGINT, bu BIGINT UNSIGNED, "
        "y YEAR, f FLOAT, d DOUBLE, dc DECIMAL(12,4), dl DECIMAL(30,10), dt DATE, dh DATETIME, dm DATETIME(3), "
        "ts TIMESTAMP NULL, tm TIME, ch CHAR(10), vc VARCHAR(100), tx TEXT, en ENUM('A','BÊ'), st SET('X','Y'), "
        "bn BINARY(4), vb VARBINARY(10), bl BLOB, lb LONGBLOB, js JSON, bc VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_bin) "
        "CHARSET=utf8mb4"), {});
    // zero dates as the mobile application's rows may carry them
    QSqlQuery modo = c.run(QStringLiteral("SELECT @@SESSION.sql_mode"), {});
    modo.next();
    const QString antes = modo.value(0).toString();
    c.run(QStringLiteral("SET SESSION sql_mode = ''"), {});
    c.run(QStringLiteral(
        "INSERT INTO tipos (ti, tu, si, su, mi, i, iu, bi, bu, y, f, d, dc, dl, dt, dh, dm, ts, tm, ch, vc, tx, en, st, bn, vb, bl, lb, js, bc) VALUES "
        "(-128, 255, -32768, 65535, -8388608, -2147483648, 4294967295, -9223372036854775808, 18446744073709551615, 2026, "
        " 1.17549e-38, 2.2250738585072014e-308, -99999999.9999, 12345678901234567890.0123456789, '2026-12-13', '2026-12-13 23:59:59', "
        " '2026-03-08 02:30:00.125', '2026-12-13 10:00:00', '-838:59:59', 'ABC', 'José D''Ávila 😀 \\\\ \"x\"', REPEAT('ç', 3000), 'BÊ', 'X,Y', "
        " X'00FF0102', X'', X'DEADBEEF00', REPEAT(X'00', 70000), '{\"a\": [1, 2.5, \"é\"]}', 'caf\\xe9'),"
        "(127, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3.4e38, 0.1, 0.5, 0, '0000-00-00', '0000-00-00 00:00:00', '2026-10-18 00:00:00.000', "
        " NULL, '00:00:00', '', '', '', 'A', '', X'20', NULL, X'', NULL, 'null', ''),"
        "(NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
        " NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
        // the edges of the short forms read without Qt's parsers: digits, decimals, dates
        "(-1, 1, -1, 1, -1, -7, 7, 999999999999999999, 9223372036854775807, 1901, -1.5, 123456789012345.6, -0.0001, "
        " 0.0000000001, '1000-01-01', '9999-12-31 23:59:59', '2026-12-13 00:00:00.999', '2038-01-19 03:14:07', '23:59:59', "
        " '0', '-12.5', '07', 'A', 'X', X'30303030', X'2D', X'', X'', '1', '1.0'),"
        "(0, 0, 0, 0, 0, 0, 0, -999999999999999999, 1000000000000000000, 2155, 0.1, 0.30000000000000004, 0.0001, "
        " -0.0000000001, '2024-02-29', '2024-02-29 12:00:00', '2026-12-13 23:59:59.001', '1970-01-01 00:00:01', '-00:00:01', "
        " '2026-12-13', '2026-12-13 10:00:00', '1e5', 'BÊ', 'Y', X'31323334', X'', X'', X'', '-0', '.5')"), {});
    c.run(QStringLiteral("SET SESSION sql_mode = '%1'").arg(antes), {});
    Compara(QStringLiteral("SELECT * FROM tipos ORDER BY id"), 5,
            QStringLiteral("SELECT id, ti, tu, si, su, mi, i, iu, bi, bu, y, f, d, dc, dl, dt, dh, dm, ts, ch, vc, tx, en, st, "
                           "bn, vb, bl, lb, js, bc FROM tipos ORDER BY id"));
    // expressions: their types come from the server's arithmetic
    Compara(QStringLiteral("SELECT d * 3 AS produto, SUM(dc) OVER () AS soma, CONCAT(vc, id) AS texto, dt + INTERVAL 1 DAY AS amanha, "
                           "CAST(d AS SIGNED) AS inteiro, COUNT(*) OVER () AS n, NULL AS nada, 0.1 + 0.2 AS decimal_ FROM tipos ORDER BY id"), 5);
    Compara(QStringLiteral("SELECT 1e22 AS grande, 1e23 AS maior, -0e0 AS zero_negativo, 0.1234567890123456789012 AS casas, "
                           "123456789012345.67 AS digitos, 9007199254740993 AS inteiro_grande, CAST(-5 AS DECIMAL(5,2)) AS neg, "
                           "CAST('2024-02-30' AS DATE) AS data_invalida, TIMESTAMP('2026-12-13', '24:00:00') AS meia_noite, "
                           "CAST(1.5e300 AS DOUBLE) AS enorme, -999999999999999.9 AS quinze"), 1);
    Compara(QStringLiteral("SELECT * FROM tipos WHERE id < 0"), 0);
    c.run(QStringLiteral("DROP TABLE tipos"), {});
}

// A refresh that fails leaves the rows on hand as they were, values not yet read included.
TEST(RowReader, UmaReleituraQueFalhaDeixaAsLinhasComoEstavam)
{
    Connection& c = testdb::Admin();
    c.run(QStringLiteral("DROP TABLE IF EXISTS nomes"), {});
    c.run(QStringLiteral("CREATE TABLE nomes (id INT PRIMARY KEY, nome VARCHAR(50), dia DATETIME)"), {});
    c.run(QStringLiteral("INSERT INTO nomes VALUES (1, 'ANA', '2026-12-01 08:30:00'), (2, 'JOÃO', '2026-12-02 09:45:10')"), {});
    Query q(nullptr, &c);
    q.SQL.Add(QStringLiteral("SELECT * FROM nomes ORDER BY id"));
    q.Open();
    c.run(QStringLiteral("DROP TABLE nomes"), {});
    EXPECT_THROW(q.Refresh(), DbError);
    ASSERT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.ValueAt(1, 1).toString(), QStringLiteral("JOÃO"));
    EXPECT_EQ(q.ValueAt(1, 2).toDateTime(), QDateTime(QDate(2026, 12, 2), QTime(9, 45, 10)));
    EXPECT_EQ(q.ValueAt(0, 1).toString(), QStringLiteral("ANA"));
}

// A BIT column, which the driver decodes its own way, and a statement without rows: the reader
// steps aside, and a query reads them through the driver as before.
TEST(RowReader, ForaDoQueLeOsValoresFicamComODriver)
{
    Connection& c = testdb::Admin();
    c.run(QStringLiteral("DROP TABLE IF EXISTS bits"), {});
    c.run(QStringLiteral("CREATE TABLE bits (id INT PRIMARY KEY, b BIT(5))"), {});
    c.run(QStringLiteral("INSERT INTO bits VALUES (1, b'00101')"), {});
    QSqlQuery direto = c.run(QStringLiteral("SELECT * FROM bits"), {});
    EXPECT_FALSE(RowReader(direto).Valid());
    EXPECT_FALSE(RowReader(c.run(QStringLiteral("DO 1"), {})).Valid());
    ASSERT_TRUE(direto.next());
    Query q(nullptr, &c);
    q.SQL.Add(QStringLiteral("SELECT * FROM bits"));
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("b")).Value(), direto.value(1));
    q.ForEachRow([&](const ReadRow& linha) {
        EXPECT_EQ(linha.Value(1), direto.value(1));
        EXPECT_EQ(linha.Integer(0), 1);
    });
    c.run(QStringLiteral("DROP TABLE bits"), {});
}

} // namespace
