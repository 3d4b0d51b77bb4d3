/*
 * Prepares audit-trail values for display. Action words get their accents through a fixed word
 * table. Codes inside each "campo=valor" summary get a name beside them, and amounts are
 * reformatted. Names come from two places. Expense-type and payment-form codes index fixed arrays.
 * Customer and product codes are looked up in their registers by Carrega, which gathers all the
 * codes still unknown and runs one query per register, caching the result in nomes_. Legivel only
 * reads that cache, so Carrega must run on the listed rows before Legivel can show register names.
 */
#include "audit/leituraauditoria.h"
#include <QSet>
#include <iterator>
#include <QStringList>
#include "core/brnumber.h"
#include "core/numberformat.h"
#include "data/auditoria.h"
#include "data/query.h"

namespace {

// Codes with fixed names, as the settlement names them.
const char* const kTiposDespesa[] = {"ALIMENTAÇÃO", "COMBUTÍVEL",       "DEPÓSITO",         "DEPÓSITO DE CLIENTES",
                                     "DINHEIRO",    "HOSPEDAGEM",       "VALE DO VENDEDOR", "VALE DO AJUDANTE",
                                     "OUTROS"};
// Indexed directly by the codforma code: code 0 is the first entry.
const char* const kFormas[] = {"DINHEIRO", "CARTÃO", "PIX", "TRANFERÊNCIA", "DEPÓSITO"};

// These serve both as keys of the nomes_ cache and as the table name in Carrega's select.
const QString kClientes = QStringLiteral("clientes");
const QString kProdutos = QStringLiteral("produtos");

// The register whose names a field's codes stand for, "" when none. In a returned item the
// product field holds the card line, not the product.
QString TabelaDosNomes(const QString& campo, const QString& tabela)
{
    // Field names are compared without regard to case, since the summaries may write them in any
    // case.
    const QString c = campo.toLower();
    if (c == QLatin1String("idcliente")) return kClientes;
    // idproduto gets a register name in every table except recolhimentomercadoria, where that
    // field holds the card line.
    if (c == QLatin1String("idproduto") &&
        tabela.compare(QLatin1String("recolhimentomercadoria"), Qt::CaseInsensitive) != 0)
        return kProdutos;
    return {};
}

QString NomeFixo(const QString& campo, qint64 codigo)
{
    const QString c = campo.toLower();
    // The code must fall inside the array. Out of range, or a negative code, gives no name.
    if (c == QLatin1String("tipolanc") && codigo >= 0 && codigo < qint64(std::size(kTiposDespesa)))
        return QString::fromUtf8(kTiposDespesa[codigo]);
    if (c == QLatin1String("codforma") && codigo >= 0 && codigo < qint64(std::size(kFormas)))
        return QString::fromUtf8(kFormas[codigo]);
    return {};
}

// These fields are shown as money. The field name is lowercased first, so "Valor" also matches.
bool Dinheiro(const QString& campo)
{
    static const QSet<QString> campos = {QStringLiteral("valor"), QStringLiteral("preco"), QStringLiteral("prestouconta"),
                                         QStringLiteral("valortotal"), QStringLiteral("resta"), QStringLiteral("comissao")};
    return campos.contains(campo.toLower());
}

// Blanks around the value are ignored. Text such as "12,5" or "abc" sets ok to false, so no name
// is looked for.
qint64 Codigo(const QString& valor, bool* ok) { return valor.trimmed().toLongLong(ok); }

} // namespace

QString AcaoLegivel(const QString& acao)
{
    static const QHash<QString, QString> palavras = {
        {QStringLiteral("INCLUIDA"), QStringLiteral("INCLUÍDA")},   {QStringLiteral("INCLUIDO"), QStringLiteral("INCLUÍDO")},
        {QStringLiteral("EXCLUIDA"), QStringLiteral("EXCLUÍDA")},   {QStringLiteral("EXCLUIDO"), QStringLiteral("EXCLUÍDO")},
        {QStringLiteral("CORRECAO"), QStringLiteral("CORREÇÃO")},   {QStringLiteral("DEVOLUCAO"), QStringLiteral("DEVOLUÇÃO")},
    };
    // Each space-separated word is replaced by itself when it is not in the table, so unknown
    // kinds pass through as stored.
    QStringList partes = acao.split(QLatin1Char(' '));
    for (QString& p : partes) p = palavras.value(p, p);
    return partes.join(QLatin1Char(' '));
}

bool NomesDosCodigos::Carrega(const DataSet& linhas)
{
    // Register table mapped to the codes that still have no cached entry. A set, so a code
    // repeated over many rows is asked for once.
    QHash<QString, QSet<qint64>> faltam;
    const int tabela = linhas.FieldByName(QStringLiteral("Tabela")).Index();
    const int colunas[] = {linhas.FieldByName(QStringLiteral("Anterior")).Index(),
                           linhas.FieldByName(QStringLiteral("Novo")).Index()};
    for (int r = 0; r < linhas.RecordCount(); ++r)
        for (int col : colunas)
            for (const CampoDoResumo& c : CamposDoResumo(linhas.ValueAt(r, col).toString())) {
                const QString nomes = TabelaDosNomes(c.campo, linhas.ValueAt(r, tabela).toString());
                bool ok = false;
                const qint64 codigo = Codigo(c.valor, &ok);
                // A code already cached, even with an empty name, is not collected again.
                if (!nomes.isEmpty() && ok && !nomes_.value(nomes).contains(codigo)) faltam[nomes].insert(codigo);
            }
    for (auto it = faltam.cbegin(); it != faltam.cend(); ++it) {
        QStringList ids;
        for (qint64 id : it.value()) ids << QString::number(id);
        Query q;
        q.SQL.Add(QStringLiteral("select id, nome from ") + it.key());
        // The ids are whole numbers joined with commas, and the table is one of the two constants
        // above.
        q.SQL.Add(QStringLiteral("where id in (") + ids.join(QLatin1Char(',')) + QLatin1Char(')'));
        q.Open();
        QHash<qint64, QString>& nomes = nomes_[it.key()];
        // Every asked-for code is cached first with an empty name. The query's rows then overwrite
        // the codes that exist, and a code gone from the register stays cached empty, so it is
        // never queried again.
        for (qint64 id : it.value()) nomes.insert(id, QString());  // a code gone from the register: no name
        for (q.First(); !q.Eof(); q.Next())
            nomes.insert(q.FieldByName(QStringLiteral("id")).AsLargeInt(), q.FieldByName(QStringLiteral("nome")).AsString());
    }
    // True only when at least one lookup ran. The caller then recalculates the rows to show the
    // new names.
    return !faltam.isEmpty();
}

QString NomesDosCodigos::Legivel(const QString& resumo, const QString& tabela, const QString& separador) const
{
    QStringList partes;
    bool mudou = false;
    for (const CampoDoResumo& c : CamposDoResumo(resumo)) {
        QString valor = c.valor;
        bool ok = false;
        const qint64 codigo = Codigo(valor, &ok);
        // Fixed names are tried first. A register name is only looked for when the field has none.
        QString nome = ok ? NomeFixo(c.campo, codigo) : QString();
        // A field with no register gives the empty table key, which finds an empty cache and so an
        // empty name.
        if (ok && nome.isEmpty()) nome = nomes_.value(TabelaDosNomes(c.campo, tabela)).value(codigo);
        double numero = 0;
        // A money value that parses is rewritten in the Brazilian form, for example 1234.5 shown
        // as "1.234,50". A value that does not parse stays as written.
        if (Dinheiro(c.campo) && ParseBrNumber(valor, numero)) valor = FormatFloat(QStringLiteral("##,##0.00"), numero);
        if (!nome.isEmpty()) valor += QStringLiteral(" (") + nome + QLatin1Char(')');
        // The rebuilt text is used only when some part actually changed.
        mudou = mudou || valor != c.valor;
        partes << c.campo + QLatin1Char('=') + valor;
    }
    // nothing to name or to format: the summary as written (a part without "=" stays without it)
    return mudou ? partes.join(separador) : ResumoLegivel(resumo, separador);
}
