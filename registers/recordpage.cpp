/*
 * Small factories for the record pages' widgets: text buttons, a caption stacked over a box, bold
 * labels, and data-bound edits, code displays and ATIVO check boxes. Each widget is created under
 * the given parent and returned for the caller to place. Rotulado's container is the exception: it
 * has no parent until a layout adopts it.
 */
#include "registers/recordpage.h"
#include <QVBoxLayout>

QToolButton* BotaoTexto(QWidget* parent, const QString& name, const QString& caption, int minWidth)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumSize(minWidth, 30);
    return b;
}

QWidget* Rotulado(const QString& caption, QWidget* box)
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    auto* label = new QLabel(caption, w);
    // The buddy lets the caption's mnemonic move the focus to the box.
    label->setBuddy(box);
    l->addWidget(label);
    l->addWidget(box);
    return w;
}

QLabel* Rotulo(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

DBEdit* CaixaDados(QWidget* parent, const QString& name, DataSource* source, const QString& field, CharCase letras,
                   const QString& mask)
{
    auto* e = new DBEdit(parent);
    e->setObjectName(name);
    e->SetCharCase(letras);
    // An empty mask leaves the edit unmasked.
    if (!mask.isEmpty()) e->SetEditMask(mask);
    e->SetDataField(field);
    e->SetDataSource(source);
    return e;
}

DBText* CodigoRegistro(QWidget* parent, DataSource* source, const QString& name)
{
    // The field is always "id", so the source must have an id column.
    auto* t = new DBText(source, QStringLiteral("id"), parent);
    t->setObjectName(name);
    t->setMinimumWidth(80);
    QFont f = t->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    t->setFont(f);
    return t;
}

DBCheckBox* CaixaAtivo(QWidget* parent, DataSource* source, const QString& name, const QString& marcado,
                       const QString& desmarcado)
{
    auto* c = new DBCheckBox(QStringLiteral("ATIVO"), parent);
    c->setObjectName(name);
    // These are the values the check box writes to and recognizes in "ativo" for each state.
    c->SetValueChecked(marcado);
    c->SetValueUnchecked(desmarcado);
    c->SetDataField(QStringLiteral("ativo"));
    c->SetDataSource(source);
    return c;
}
