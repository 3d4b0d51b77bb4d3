// DESPESAS: entering and deleting the route's expenses, their list and their sum by type.
#include <QKeyEvent>
#include <QVBoxLayout>
#include "frame/screenparts.h"
#include "frame/valuehelpers.h"
#include "settlement/ui/partes.h"
#include "settlement/ui/tfrmprestacaodecontas.h"
#include "widgets/errorboundary.h"
#include "widgets/limitetexto.h"
#include "widgets/numberkeys.h"
#include "widgets/seams.h"

// Builds the DESPESAS tab: the entry strip with type, date, observation and value, the expense
// list with its delete menu beside the sum by type, and the total with the Imprimir button.
void TfrmPrestacaoDeContas::MontaDespesas()
{
    auto* aba = new QWidget;
    aba->setObjectName(QStringLiteral("tsDespesas"));
    PageControl1->addTab(aba, QStringLiteral("DESPESAS"));

    // entry
    QHBoxLayout* topo;
    QFrame* tiraTopo = Tira(topo);
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // SalvarDespesa receives the selected index, not the text, so the position of each item is
    // what gets stored.
    ComboBox1->addItems({QStringLiteral("ALIMENTAÇÃO"), QStringLiteral("COMBUTÍVEL"), QStringLiteral("DEPÓSITO"),
                         QStringLiteral("DEPÓSITO DE CLIENTE"), QStringLiteral("DINHEIRO"), QStringLiteral("HOSPEDAGEM"),
                         QStringLiteral("VALE DO VENDEDOR"), QStringLiteral("VALE DO AJUDANTE"),
                         QStringLiteral("OUTROS")});
    ComboBox1->setCurrentIndex(0);
    dt1 = new DateEdit;
    dt1->setObjectName(QStringLiteral("dt1"));
    dt1->setMinimumWidth(100);
    edtObs = new QLineEdit;
    edtObs->setObjectName(QStringLiteral("edtObs"));
    LimitaCaracteres(edtObs, 250);  // despesas.Detalhes
    // The box starts with a comma as the decimal separator; edtVelorKeyPress turns a typed point
    // into the comma.
    edtVelor = new QLineEdit(QStringLiteral("0,00"));
    edtVelor->setObjectName(QStringLiteral("edtVelor"));
    edtVelor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtVelor->setMaximumWidth(110);
    btnSalvar = BotaoFigura(tiraTopo, QStringLiteral("btnSalvar"), QStringLiteral("Salvar"), QStringLiteral("salvar"), 86);
    topo->addWidget(Rotulado(Rotulo(QStringLiteral("TIPO"), nullptr), ComboBox1));
    topo->addWidget(Rotulado(Rotulo(QStringLiteral("DATA"), nullptr), dt1));
    topo->addWidget(Rotulado(Rotulo(QStringLiteral("OBSERVAÇÃO"), nullptr), edtObs), 1);
    topo->addWidget(Rotulado(Rotulo(QStringLiteral("VALOR"), nullptr), edtVelor));
    // Aligned to the bottom so the button lines up with the boxes under their labels.
    topo->addWidget(btnSalvar, 0, Qt::AlignBottom);

    // lists
    dsDespesas = new DataSource(&acerto.qryDespesas, this);
    dsDespesas->setObjectName(QStringLiteral("dsDespesas"));
    DBGrid4 = Grade(QStringLiteral("DBGrid4"), dsDespesas,
                    {{QStringLiteral("dtPagamento"), QStringLiteral("DATA"), 69},
                     {QStringLiteral("valor"), QStringLiteral("VALOR"), 83},
                     {QStringLiteral("Detalha"), QStringLiteral("TIPO"), 138},
                     {QStringLiteral("Detalhes"), QStringLiteral("OBESERVAÇÃO"), 405}});
    // The delete entry lives on the expense list's context menu and acts on its current row.
    PopupMenu1 = MenuDaGrade(DBGrid4, QStringLiteral("PopupMenu1"));
    Excluir1 = Entrada(PopupMenu1, QStringLiteral("Excluir1"), QStringLiteral("Excluir"));
    dsMemDespesas = new DataSource(&acerto.memDespesas, this);
    dsMemDespesas->setObjectName(QStringLiteral("dsMemDespesas"));
    DBGrid15 = Grade(QStringLiteral("DBGrid15"), dsMemDespesas,
                     {{QStringLiteral("despesa"), QStringLiteral("DESPESA"), 213},
                      {QStringLiteral("valor"), QStringLiteral("VALOR")}});
    LarguraDasColunas(DBGrid15);
    auto* grades = new QHBoxLayout;
    grades->setSpacing(2);
    // The list takes the spare width, and the summary grid keeps its own.
    grades->addWidget(DBGrid4, 1);
    grades->addWidget(DBGrid15);

    QHBoxLayout* rodape;
    QFrame* tiraRodape = Tira(rodape);
    lblDespesas = Valor(QStringLiteral("lblDespesas"));
    AdvGlowButton3 = BotaoFigura(tiraRodape, QStringLiteral("AdvGlowButton3"), QStringLiteral("Imprimir"),
                                 QStringLiteral("imprimir"), 96);
    rodape->addWidget(Rotulo(QStringLiteral("DESPESAS"), tiraRodape));
    rodape->addWidget(lblDespesas);
    rodape->addStretch();
    rodape->addWidget(AdvGlowButton3);

    auto* l = new QVBoxLayout(aba);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(2);
    l->addWidget(tiraTopo);
    l->addLayout(grades, 1);
    l->addWidget(tiraRodape);

    // the observation is kept in capitals
    connect(edtObs, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const QString maiusculas = texto.toUpper();
        if (maiusculas == texto) return;
        // setText moves the cursor to the end, so the cursor is put back where the user was
        // typing. textEdited fires only on user edits, so this setText does not trigger the
        // handler again.
        const int cursor = edtObs->cursorPosition();
        edtObs->setText(maiusculas);
        edtObs->setCursorPosition(cursor);
    });
    ui::OnClick(btnSalvar, this, [this] { btnSalvarClick(); });
    ui::ConnectGuarded(Excluir1, &QAction::triggered, this, [this] { Excluir1Click(); });
    ui::OnClick(AdvGlowButton3, this, [this] { Imprime(Relatorio::Despesas); });
}

// Returns true when the key has been dealt with here, and false when the box should handle it as
// usual.
bool TfrmPrestacaoDeContas::edtVelorKeyPress(QKeyEvent* e)
{
    const QString texto = e->text();
    // Control combinations such as copy and paste pass through untouched.
    if (texto.isEmpty() || (e->modifiers() & Qt::ControlModifier)) return false;
    QChar tecla = texto.at(0);
    // keys that type nothing (moves, Delete) are the box's own
    if (tecla != QChar(8) && !tecla.isPrint()) return false;
    // a comma inside the text about to be replaced does not count
    QString resto = edtVelor->text();
    // The selected part is removed from the text PontoDecimal checks, so a comma being overwritten
    // does not block a new one.
    if (edtVelor->hasSelectedText()) resto.remove(edtVelor->selectionStart(), edtVelor->selectedText().size());
    const QChar digitada = tecla;
    // PontoDecimal may change tecla: null means the key is refused, and any other change means a
    // different character goes in instead.
    PontoDecimal(tecla, resto);
    if (tecla.isNull()) return true;  // refused (it beeped)
    if (tecla == digitada) return false;
    edtVelor->insert(QString(tecla));  // a point typed becomes the comma
    return true;
}

// The total, here and in RESULTADO DA ROTA, as the expense list stands.
void TfrmPrestacaoDeContas::MostraDespesas()
{
    // Label28 repeats the total as shown here.
    lblDespesas->setText(Dinheiro(acerto.VlDespesas));
    Label28->setText(lblDespesas->text());
}

void TfrmPrestacaoDeContas::btnSalvarClick()
{
    // an expense goes to the route whose lists are shown; after a search that failed there is none
    if (acerto.RotaPesquisada() <= 0) {
        // Warns only when the route list has routes; otherwise the click does nothing.
        if (acerto.qryLista.Active() && !acerto.qryLista.IsEmpty())
            ui::MsgBox(QStringLiteral("Atenção"),
                       QStringLiteral("A rota não foi carregada. Clique em Pesquisar antes de lançar a despesa."),
                       ui::MsgIcon::Warning, ui::MsgButtons::Ok, this);
        return;
    }
    // The value is checked before anything is saved, and focus goes back to the box so the user
    // can correct it.
    if (!Acerto::ValorDespesaValido(edtVelor->text())) {
        AvisoValorInvalido(edtVelor);
        edtVelor->setFocus();
        return;
    }
    // When saving fails, the boxes keep what was typed so it can be tried again.
    if (!acerto.SalvarDespesa(edtVelor->text(), ComboBox1->currentIndex(), dt1->date(), edtObs->text())) return;
    // saved: a second click finds the boxes empty and stores nothing twice
    edtVelor->clear();
    edtObs->clear();
    // The displayed numbers are reformatted and the total refreshed after the expense list
    // changes, as the delete handler does too.
    FormataNumeroQuery();
    MostraDespesas();
}

void TfrmPrestacaoDeContas::Excluir1Click()
{
    // With no expense listed there is nothing to delete, so no question is asked.
    if (!acerto.qryDespesas.Active() || acerto.qryDespesas.IsEmpty()) return;
    // The settlement checks its route before the user is asked to confirm.
    acerto.ConfereRotaAberta();
    if (ui::MsgBox(QStringLiteral("Atenção"), QStringLiteral("Deseja excluir este lançamento?"), ui::MsgIcon::Question,
                   ui::MsgButtons::YesNo, this) != ui::MsgAnswer::Yes)
        return;
    acerto.ExcluirDespesa();
    FormataNumeroQuery();
    MostraDespesas();
}
