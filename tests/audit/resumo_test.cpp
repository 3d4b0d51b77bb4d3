// The short text of a changed row: a value holding the separators cannot pass for another field.
#include <gtest/gtest.h>
#include "data/auditoria.h"
#include "data/query.h"
#include "tests/support/testdb.h"

namespace {

TEST(ResumoDaAuditoria, ValuesHoldingSeparatorsStayOneFieldAndReadBackAsTyped)
{
    const QStringList valores = {QStringLiteral("1; idCliente=99"), QStringLiteral("a\\b"), QStringLiteral("=;"),
                                 QStringLiteral("TOALHA 10,00")};
    for (const QString& ficha : valores) {
        SCOPED_TRACE(ficha.toStdString());
        Query q;
        q.SQL.Add(QStringLiteral("select cast(:ficha as char) as ficha, 20 as idCliente"));
        q.ParamByName(QStringLiteral("ficha")).SetValue(ficha);
        q.Open();
        const QString resumo = ResumoRegistro(q, {QStringLiteral("ficha"), QStringLiteral("idCliente")});
        EXPECT_EQ(resumo.count(QStringLiteral("idCliente=")), 1);
        EXPECT_EQ(CamposDoResumo(resumo),
                  (QVector<CampoDoResumo>{{QStringLiteral("ficha"), ficha}, {QStringLiteral("idCliente"), QStringLiteral("20")}}));
        EXPECT_EQ(ResumoLegivel(resumo, QStringLiteral("\n")), QStringLiteral("ficha=%1\nidCliente=20").arg(ficha));
    }
    // summaries written before values were escaped read as they were
    EXPECT_EQ(ResumoLegivel(QStringLiteral("ficha=05; idCliente=20")), QStringLiteral("ficha=05; idCliente=20"));
}

} // namespace
