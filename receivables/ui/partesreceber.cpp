#include "receivables/ui/partesreceber.h"
#include <QHeaderView>
#include "frame/screenparts.h"
#include "frame/session.h"
#include "report/ui/reportpreview.h"
#include "widgets/dbgrid.h"

namespace receber {

QWidget* Quadro(const QString& caption, QLabel*& valor, const QString& name, QWidget* parent)
{
    valor = new QLabel(QStringLiteral("0,00"), parent);
    valor->setObjectName(name);
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valor->setStyleSheet(QStringLiteral("color: navy; font-weight: bold; background: white;"
                                        " border: 1px solid #a0a0a0; padding: 1px 4px;"));
    valor->setMinimumWidth(110);
    return Rotulado(caption, valor);
}

void MostraValor(QLabel* valor, Money m) { valor->setText(Dinheiro(m)); }

DBGrid* Grade(QWidget* parent, const QString& name, DataSource* source,
              std::initializer_list<std::tuple<const char*, const char*, int>> colunas)
{
    auto* g = new DBGrid(parent);
    g->setObjectName(name);
    const QFontMetrics titulo = g->horizontalHeader()->fontMetrics();
    for (const auto& [campo, rotulo, largura] : colunas) {
        const QString t = QString::fromUtf8(rotulo);
        g->AddColumn(QString::fromUtf8(campo), t, std::max(largura, titulo.horizontalAdvance(t) + 12));
    }
    g->SetDataSource(source);
    return g;
}

void FormatoDinheiro(DataSet& lista, std::initializer_list<const char*> campos)
{
    for (const char* c : campos) lista.SetDisplayFormat(QString::fromUtf8(c), kMoeda);
}

Assinatura AssinaturaAtual() { return Assinatura{USUARIO}; }

void MostraRelatorio(const PageModel& paginas) { ShowReport(paginas); }

} // namespace receber
