/*
 * Creates the record page's data-bound controls, each owned by `parent`. Each helper names its
 * widget, sets its look or stored values, and binds the field and then the source last.
 */
#include "frame/recordpage.h"

DBEdit* CaixaDados(QWidget* parent, const QString& name, DataSource* source, const QString& field, CharCase letras,
                   const QString& mask)
{
    auto* e = new DBEdit(parent);
    e->setObjectName(name);
    e->SetCharCase(letras);
    if (!mask.isEmpty()) e->SetEditMask(mask);
    e->SetDataField(field);
    e->SetDataSource(source);
    return e;
}

DBText* CodigoRegistro(QWidget* parent, DataSource* source, const QString& name)
{
    auto* t = new DBText(source, QStringLiteral("id"), parent);
    t->setObjectName(name);
    t->setMinimumWidth(80);
    QFont f = t->font();
    f.setBold(true);
    // Two points larger than the widget's own font, and bold, so the code stands out above the
    // data boxes.
    f.setPointSize(f.pointSize() + 2);
    t->setFont(f);
    return t;
}

DBCheckBox* CaixaAtivo(QWidget* parent, DataSource* source, const QString& name, const QString& marcado,
                       const QString& desmarcado)
{
    auto* c = new DBCheckBox(QStringLiteral("ATIVO"), parent);
    c->setObjectName(name);
    // The box stores these texts in `ativo` for checked and unchecked, "1" and "0" unless the
    // caller gives others.
    c->SetValueChecked(marcado);
    c->SetValueUnchecked(desmarcado);
    c->SetDataField(QStringLiteral("ativo"));
    c->SetDataSource(source);
    return c;
}
