#pragma once
#include <QLineEdit>
#include <QToolButton>
#include <functional>
#include "data/datasource.h"
#include "frame/tfrmmodelo.h"
#include "widgets/dbgrid.h"

// A pick list of products by name. The opener says what to do with the code picked (the kit
// register writes it into its product-code box and looks the product up); the window then closes.
class TfrmProcProd : public TfrmModelo {
    Q_OBJECT
public:
    using Escolha = std::function<void(const QString& codigo)>;
    TfrmProcProd(QWidget* owner, Escolha aoEscolher = {});

    QLineEdit* edtDescricao;
    DBGrid* DBGrid1;
    Query* qryLista;
    DataSource* dsLista;

    void edtDescricaoChange();
    // Hands the list's current product to the opener and closes; nothing on an empty list.
    void Escolhe();

protected:
    bool FormKeyDown(QKeyEvent* e) override;

private:
    Escolha aoEscolher_;
};

extern TfrmProcProd* frmProcProd;
