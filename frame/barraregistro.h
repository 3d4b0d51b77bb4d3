#pragma once
#include <QToolButton>
#include <QVector>

class DataSet;
class QWidget;

// The register toolbar and the rule its buttons follow: Novo, Editar, Salvar, Cancelar, Excluir
// from the left and the screen's "Sair [ESC]" at the right edge. The registers have it, and so do
// the screens that keep one record set under the same toolbar without being registers.
struct BarraRegistro {
    QToolButton *btnNovo = nullptr, *btnAlterar = nullptr, *btnSalvar = nullptr, *btnCancelar = nullptr,
                *btnExcluir = nullptr, *btnSair = nullptr;
    // The data boxes the rule enables only while the record set is in insert or edit.
    QVector<QWidget*> caixas;

    // Makes the five buttons in `panel`, laid out from the left; PoeSair then puts the screen's Sair
    // button (made after them, so the focus travels in this order) at the right edge.
    static BarraRegistro Monta(QWidget* panel);
    void PoeSair(QToolButton* sair);
    // The toolbar rule, from the state of the set that reported.
    void Regra(const DataSet& set) const;
    // No row loaded: Novo and Sair on, the rest off.
    void SemRegistro() const;
};
