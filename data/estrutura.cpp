/*
 * Reads the required schema by scanning a script's CREATE TABLE statements with regular
 * expressions, then checks a live database against it through information_schema. Le splits the
 * script into statements and strips line comments. It cuts each table body at top-level commas and
 * sorts each item into an index, a skipped constraint or a column with a normalized type. Compara
 * normalizes the server's types the same way, so both sides compare as text. Necessaria caches the
 * parsed reference once per process. VerificaAoFundo runs Compara on a worker thread and posts the
 * result back through the application's event loop.
 */
#include "data/estrutura.h"
#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlQuery>
#include "data/dberror.h"
#include "data/scriptsql.h"

namespace estrutura {
namespace {

// MariaDB writes "int(11)", MySQL 8 "int": the display width says nothing about what is stored.
QString NormalizaTipo(QString tipo)
{
    // Example: "INT(11) UNSIGNED" lowers to "int(11) unsigned", loses its width to "int unsigned",
    // loses its spaces to "intunsigned" and gets one space back as "int unsigned". Dropping spaces
    // also makes "decimal(10, 2)" equal "decimal(10,2)".
    tipo = tipo.toLower().simplified();
    static const QRegularExpression largura(QStringLiteral("^(tinyint|smallint|mediumint|int|integer|bigint)\\s*\\(\\d+\\)"));
    tipo.replace(largura, QStringLiteral("\\1"));
    // Both "integer" and "integer(11)" reach this line as "integer" and are spelled "int", the
    // form the other integer spelling takes.
    if (tipo.startsWith(QLatin1String("integer"))) tipo.replace(0, 7, QStringLiteral("int"));
    tipo.remove(QLatin1Char(' '));
    tipo.replace(QLatin1String("unsigned"), QLatin1String(" unsigned"));
    return tipo;
}

QString SemAspas(QString nome)
{
    nome = nome.trimmed();
    // Only a pair of backticks at both ends comes off; a name quoted on one side only stays as it
    // is.
    if (nome.size() >= 2 && nome.startsWith(QLatin1Char('`')) && nome.endsWith(QLatin1Char('`')))
        nome = nome.mid(1, nome.size() - 2);
    return nome;
}

// "(a, `b`, c(10))" → a, b, c
QStringList ColunasEntreParenteses(const QString& texto)
{
    // The span runs from the first "(" to the last ")", so a prefix length like "c(10)" stays
    // inside; with no parentheses the list is empty. Each part is cut at its first space or "(",
    // so "`a` DESC" gives a.
    const int abre = int(texto.indexOf(QLatin1Char('('))), fecha = int(texto.lastIndexOf(QLatin1Char(')')));
    QStringList colunas;
    if (abre < 0 || fecha < abre) return colunas;
    for (QString c : texto.mid(abre + 1, fecha - abre - 1).split(QLatin1Char(','))) {
        static const QRegularExpression fimDoNome(QStringLiteral("[\\s(]"));
        colunas << SemAspas(c.trimmed().section(fimDoNome, 0, 0));
    }
    return colunas;
}

// The items of a CREATE TABLE's body, cut at the commas outside parentheses.
QStringList Itens(const QString& corpo)
{
    QStringList itens;
    int nivel = 0, inicio = 0;
    // nivel counts open parentheses, so the commas of "decimal(10,2)" or "KEY k (a, b)" do not
    // split an item.
    for (int i = 0; i < corpo.size(); ++i) {
        const QChar c = corpo[i];
        if (c == u'(') ++nivel;
        else if (c == u')') --nivel;
        else if (c == u',' && nivel == 0) {
            itens << corpo.mid(inicio, i - inicio).simplified();
            inicio = i + 1;
        }
    }
    itens << corpo.mid(inicio).simplified();
    // A trailing comma or an empty body leaves empty items, which are dropped here.
    itens.removeAll(QString());
    return itens;
}

QString SemComentarios(const QString& comando)
{
    QStringList linhas;
    for (QString linha : comando.split(QLatin1Char('\n'))) {
        const int c = int(linha.indexOf(QLatin1String("-- ")));
        // A "-- " is cut only when no single quote stands before it on the line, so that sequence
        // inside a quoted default survives.
        if (c >= 0 && !linha.left(c).contains(QLatin1Char('\''))) linha.truncate(c);
        linhas << linha;
    }
    return linhas.join(QLatin1Char('\n'));
}

QString Lista(const QStringList& colunas) { return colunas.join(QStringLiteral(", ")); }

bool Igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Whether `tem` (a table's index) serves as `precisa`.
bool Serve(const Indice& tem, const Indice& precisa)
{
    // Example: a needed KEY (a) is served by an existing (a, b). A needed UNIQUE (a) is served
    // neither by a unique (a, b) nor by a non-unique (a). A PRIMARY must carry that name and
    // exactly its columns.
    if (tem.colunas.size() < precisa.colunas.size()) return false;
    for (int i = 0; i < precisa.colunas.size(); ++i)
        if (!Igual(tem.colunas[i], precisa.colunas[i])) return false;
    if (Igual(precisa.nome, QStringLiteral("PRIMARY"))) return Igual(tem.nome, precisa.nome) && tem.colunas.size() == precisa.colunas.size();
    if (precisa.unico) return tem.unico && tem.colunas.size() == precisa.colunas.size();
    return true;
}

} // namespace

QVector<Tabela> Le(const QString& script)
{
    static const QRegularExpression cria(QStringLiteral("^CREATE\\s+TABLE\\s+(IF\\s+NOT\\s+EXISTS\\s+)?(`[^`]+`|\\w+)\\s*\\("),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression chave(QStringLiteral("^(PRIMARY\\s+KEY|UNIQUE\\s+(KEY|INDEX)|KEY|INDEX)\\b\\s*(`[^`]+`|\\w+)?"),
                                          QRegularExpression::CaseInsensitiveOption);
    QVector<Tabela> tabelas;
    for (const QString& comando : SeparaComandos(script)) {
        const QString texto = SemComentarios(comando).trimmed();
        const QRegularExpressionMatch m = cria.match(texto);
        if (!m.hasMatch()) continue;
        Tabela t;
        t.nome = SemAspas(m.captured(2));
        // The last ")" closes the body, leaving table options such as ENGINE outside. If no ")"
        // follows the opening "(", the statement is cut short.
        const int fecha = int(texto.lastIndexOf(QLatin1Char(')')));
        if (fecha < m.capturedEnd()) throw DbError(QStringLiteral("CREATE TABLE ilegível: ") + t.nome);
        for (const QString& item : Itens(texto.mid(m.capturedEnd(), fecha - m.capturedEnd()))) {
            const QRegularExpressionMatch k = chave.match(item);
            if (k.hasMatch()) {
                Indice i;
                const QString tipo = k.captured(1).toUpper();
                i.unico = tipo.startsWith(QLatin1String("PRIMARY")) || tipo.startsWith(QLatin1String("UNIQUE"));
                // A KEY written without a name gets an empty name here.
                i.nome = tipo.startsWith(QLatin1String("PRIMARY")) ? QStringLiteral("PRIMARY") : SemAspas(k.captured(3));
                i.colunas = ColunasEntreParenteses(item.mid(k.capturedEnd()));
                t.indices << i;
                continue;
            }
            // Constraints, foreign keys and checks take no part in the comparison.
            if (item.startsWith(QLatin1String("CONSTRAINT"), Qt::CaseInsensitive) ||
                item.startsWith(QLatin1String("FOREIGN"), Qt::CaseInsensitive) ||
                item.startsWith(QLatin1String("CHECK"), Qt::CaseInsensitive))
                continue;
            // name, then the type: a word with an optional "(...)" and "UNSIGNED"
            static const QRegularExpression coluna(QStringLiteral("^(`[^`]+`|\\w+)\\s+(\\w+(\\s*\\([^)]*\\))?(\\s+UNSIGNED)?)"),
                                                   QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch c = coluna.match(item);
            if (!c.hasMatch()) throw DbError(QStringLiteral("Coluna ilegível na tabela %1: %2").arg(t.nome, item));
            t.colunas << Coluna{SemAspas(c.captured(1)), NormalizaTipo(c.captured(2))};
        }
        tabelas << t;
    }
    return tabelas;
}

const QVector<Tabela>& Necessaria()
{
    // Parsed on the first call only. If Le throws, the next call tries again, because a static
    // whose initializer throws stays uninitialized.
    static const QVector<Tabela> tabelas = Le(EsquemaSql());
    return tabelas;
}

QVector<Diferenca> Compara(Connection& conn, const QVector<Tabela>& necessaria)
{
    // what the database has: columns and indexes per table (names without regard to case)
    QHash<QString, QHash<QString, QString>> colunas;  // table → column → type
    QHash<QString, QVector<Indice>> indices;          // table → its indexes
    QSqlQuery q = conn.run(QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, COLUMN_TYPE FROM information_schema.COLUMNS "
                                          "WHERE TABLE_SCHEMA = DATABASE()"), {});
    while (q.next())
        colunas[q.value(0).toString().toLower()][q.value(1).toString().toLower()] = NormalizaTipo(q.value(2).toString());
    q = conn.run(QStringLiteral("SELECT TABLE_NAME, INDEX_NAME, COLUMN_NAME, NON_UNIQUE FROM information_schema.STATISTICS "
                                "WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX"), {});
    // The ORDER BY keeps each index's rows together in column order, so a new Indice starts
    // whenever the name changes. NON_UNIQUE 0 marks a unique index.
    while (q.next()) {
        QVector<Indice>& lista = indices[q.value(0).toString().toLower()];
        const QString nome = q.value(1).toString();
        if (lista.isEmpty() || lista.last().nome != nome) lista << Indice{nome, {}, q.value(3).toInt() == 0};
        lista.last().colunas << q.value(2).toString();
    }

    QVector<Diferenca> diferencas;
    for (const Tabela& t : necessaria) {
        const QString chaveTabela = t.nome.toLower();
        // A missing table gives one difference; its columns and indexes are not listed.
        if (!colunas.contains(chaveTabela)) {
            diferencas << Diferenca{QStringLiteral("Falta a tabela %1.").arg(t.nome)};
            continue;
        }
        const QHash<QString, QString>& tem = colunas[chaveTabela];
        for (const Coluna& c : t.colunas) {
            const auto achada = tem.constFind(c.nome.toLower());
            if (achada == tem.constEnd())
                diferencas << Diferenca{QStringLiteral("Falta a coluna %1 da tabela %2 (%3).").arg(c.nome, t.nome, c.tipo)};
            else if (*achada != c.tipo)
                diferencas << Diferenca{QStringLiteral("A coluna %1 da tabela %2 é %3; esta versão precisa de %4.")
                                            .arg(c.nome, t.nome, *achada, c.tipo)};
        }
        const QVector<Indice>& temIndices = indices.value(chaveTabela);
        for (const Indice& i : t.indices) {
            if (std::any_of(temIndices.begin(), temIndices.end(), [&](const Indice& e) { return Serve(e, i); })) continue;
            if (i.nome == QLatin1String("PRIMARY"))
                diferencas << Diferenca{QStringLiteral("Falta a chave primária da tabela %1 (%2).").arg(t.nome, Lista(i.colunas))};
            else
                diferencas << Diferenca{QStringLiteral("Falta o índice %1%2 da tabela %3 (%4).")
                                            .arg(i.unico ? QStringLiteral("único ") : QString(), i.nome, t.nome, Lista(i.colunas))};
        }
    }
    return diferencas;
}

QThread* VerificaAoFundo(const DbSettings& settings, QObject* receptor,
                         std::function<void(const QVector<Diferenca>&)> pronto)
{
    // The QPointer becomes null when the receptor is destroyed, so a late result is dropped
    // instead of reaching it.
    QPointer<QObject> alvo(receptor);
    QThread* t = QThread::create([settings, alvo, pronto = std::move(pronto)] {
        QVector<Diferenca> diferencas;
        try {
            Connection conn(settings);
            diferencas = Compara(conn);
        } catch (...) {
            return;  // the server could not be read: the first screen that needs it says so
        }
        // Queued to the thread qApp lives in, whose event loop runs the lambda with its own copies
        // of the differences.
        QMetaObject::invokeMethod(qApp, [alvo, pronto, diferencas] {
            if (alvo) pronto(diferencas);
        }, Qt::QueuedConnection);
    });
    // The QThread deletes itself once finished, through the event loop of the thread that created
    // it.
    QObject::connect(t, &QThread::finished, t, &QObject::deleteLater);
    t->start();
    return t;
}

} // namespace estrutura
