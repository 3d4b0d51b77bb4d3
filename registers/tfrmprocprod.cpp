/*
 * Product pick list: edtDescricaoChange reruns qryLista on every edit of the search box, and once
 * from the constructor to fill the list on opening, and DBGrid1 shows it through dsLista. Escolhe
 * hands the current row's id to the callback the opener gave and closes the window. A double click
 * on the grid, or Return or Enter in it, picks; Down in the search box moves the focus to the
 * grid.
 */
#include "registers/tfrmprocprod.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include "widgets/errorboundary.h"

TfrmProcProd* frmProcProd = nullptr;

TfrmProcProd::TfrmProcProd(QWidget* owner, Escolha aoEscolher)
    : TfrmModelo(owner), aoEscolher_(std::move(aoEscolher))
{
    setObjectName(QStringLiteral("frmProcProd"));
    setWindowTitle(QStringLiteral("Procura Produtos"));
    resize(520, 380);

    edtDescricao = new QLineEdit(Panel1);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    // BotaoSair's return is not kept; the button is reached as btnSair when the bar is laid out.
    BotaoSair(Panel1);
    auto* barra = new QHBoxLayout(Panel1);
    barra->setContentsMargins(4, 4, 4, 4);
    barra->addWidget(edtDescricao, 1);
    barra->addWidget(btnSair);

    qryLista = new Query(this);
    qryLista->setObjectName(QStringLiteral("qryLista"));
    dsLista = new DataSource(qryLista, this);
    dsLista->setObjectName(QStringLiteral("dsLista"));
    DBGrid1 = new DBGrid(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->AddColumn(QStringLiteral("id"), QStringLiteral("CÓDIGO"), 60);
    DBGrid1->AddColumn(QStringLiteral("nome"), QStringLiteral("DESCRIÇÃO"), 430);
    DBGrid1->SetDataSource(dsLista);
    auto* corpo = new QVBoxLayout(Panel2);
    corpo->setContentsMargins(2, 2, 2, 2);
    corpo->addWidget(DBGrid1);

    ui::ConnectGuarded(edtDescricao, &QLineEdit::textChanged, this, [this] { edtDescricaoChange(); });
    ui::ConnectGuarded(DBGrid1, &DBGrid::DblClick, this, [this] { Escolhe(); });

    // On opening the box is empty, so the pattern is "%%" and the list shows every product with a
    // name.
    ui::Guard(this, [this] { edtDescricaoChange(); });
}

void TfrmProcProd::edtDescricaoChange()
{
    qryLista->Close();
    qryLista->SQL.Clear();
    qryLista->SQL.Add(QStringLiteral("select id,nome from produtos"));
    // the text is a value, so a quote typed in the box is searched as a quote
    qryLista->SQL.Add(QStringLiteral("where nome like :param"));
    qryLista->SQL.Add(QStringLiteral("order by nome"));
    // Typing "cab" searches "%cab%": any name containing it, ordered by name.
    qryLista->ParamByName(QStringLiteral("param")).SetAsString(QLatin1Char('%') + edtDescricao->text() + QLatin1Char('%'));
    qryLista->Open();
}

void TfrmProcProd::Escolhe()
{
    // Nothing happens with no query open, no rows, or the cursor past the last row.
    if (!qryLista->Active() || qryLista->IsEmpty() || qryLista->Eof()) return;
    const QString codigo = qryLista->FieldByName(QStringLiteral("id")).AsString();
    // The callback is optional; the window closes either way.
    if (aoEscolher_) aoEscolher_(codigo);
    Close();
}

bool TfrmProcProd::FormKeyDown(QKeyEvent* e)
{
    QWidget* foco = focusWidget();
    if (foco == edtDescricao && e->key() == Qt::Key_Down) {
        DBGrid1->setFocus();
        return true;
    }
    if (foco == DBGrid1 && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        ui::Guard(this, [this] { Escolhe(); });
        return true;  // the window is gone: the key travels no further
    }
    return false;
}
