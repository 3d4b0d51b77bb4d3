/*
 * Builds the record toolbar's five buttons in one horizontal row and sets which buttons are
 * enabled from a data set's state. PoeSair adds to the layout that Monta made, so Monta must run
 * first. Regra and SemRegistro both touch btnSair, so PoeSair must have run before either is
 * called.
 */
#include "frame/barraregistro.h"
#include <QHBoxLayout>
#include "data/dataset.h"
#include "frame/screenparts.h"

BarraRegistro BarraRegistro::Monta(QWidget* panel)
{
    BarraRegistro b;
    auto botao = [panel](const char* name, const char* caption, const char* figura) {
        return BotaoFigura(panel, QString::fromLatin1(name), QString::fromLatin1(caption), QString::fromLatin1(figura), 84);
    };
    b.btnNovo = botao("btnNovo", "Novo", "novo");
    b.btnAlterar = botao("btnAlterar", "Editar", "editar");
    b.btnSalvar = botao("btnSalvar", "Salvar", "salvar");
    b.btnCancelar = botao("btnCancelar", "Cancelar", "cancelar");
    b.btnExcluir = botao("btnExcluir", "Excluir", "excluir");
    auto* bar = new QHBoxLayout(panel);
    bar->setContentsMargins(4, 4, 4, 4);
    bar->setSpacing(2);
    for (QToolButton* x : {b.btnNovo, b.btnAlterar, b.btnSalvar, b.btnCancelar, b.btnExcluir}) bar->addWidget(x);
    bar->addStretch();
    return b;
}

void BarraRegistro::PoeSair(QToolButton* sair)
{
    btnSair = sair;
    // Reaches the layout through btnNovo's parent, the panel Monta laid out; Sair lands after the
    // stretch, so it sits at the right edge.
    static_cast<QHBoxLayout*>(btnNovo->parentWidget()->layout())->addWidget(sair);
}

void BarraRegistro::Regra(const DataSet& set) const
{
    const DataSetState s = set.State();
    btnNovo->setEnabled(s == DataSetState::Browse);
    btnSalvar->setEnabled(s == DataSetState::Insert || s == DataSetState::Edit);
    btnCancelar->setEnabled(btnSalvar->isEnabled());
    // Editar and Excluir need browse state and at least one row, so an empty set in browse enables
    // only Novo and Sair.
    btnAlterar->setEnabled(btnNovo->isEnabled() && set.RecordCount() > 0);
    btnExcluir->setEnabled(btnAlterar->isEnabled());
    btnSair->setEnabled(btnNovo->isEnabled());
    for (QWidget* w : caixas) w->setEnabled(btnSalvar->isEnabled());
}

void BarraRegistro::SemRegistro() const
{
    btnNovo->setEnabled(true);
    btnSair->setEnabled(true);
    for (QToolButton* x : {btnAlterar, btnSalvar, btnCancelar, btnExcluir}) x->setEnabled(false);
    for (QWidget* w : caixas) w->setEnabled(false);
}
