#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include "data/datasource.h"
#include "data/query.h"
#include "frame/tfrmcadastro.h"
#include "widgets/datetimeedits.h"
#include "widgets/dbcheckbox.h"
#include "widgets/dbedit.h"
#include "widgets/dbtext.h"

// The vehicles the routes use (table lojas: `nome` the description, `endereco` the plate). Each
// toolbar button sets the toolbar itself; a row is loaded for editing by Editar, after a
// double-click on it in the list.
class TfrmCadVeiculo : public TfrmCadastro {
    Q_OBJECT
public:
    explicit TfrmCadVeiculo(QWidget* owner);

    Query* qryVeiculo;
    DataSource* dsVeiculo;
    DBText* DBText1;
    DBCheckBox* DBCheckBox1;
    DBEdit *edtNome, *edtPlaca, *edtTipo, *dbModelo, *dbTroca;
    DBDateEdit *AdvDBDateTimePicker2, *AdvDBDateTimePicker1;
    QToolButton* btnPesquisa;   // the list's search button
    QGroupBox* RadioGroup1;     // FILTROS: DESCRIÇÃO or PLACA
    QRadioButton *rbDescricao, *rbPlaca;

    // The chosen filter: 0 DESCRIÇÃO, 1 PLACA.
    int FiltroEscolhido() const { return rbPlaca->isChecked() ? 1 : 0; }

    void btnPesquisarClick() override;
    void AbrirRegistro() override;
    void btnNovoClick() override;
    void btnAlterarClick() override;
    void btnCancelarClick() override;
    void btnSairClick() override;
    // Leaving the plate box of a new vehicle: a plate already registered is refused.
    void edtPlacaExit();

protected:
    void Padroes() override;
    bool Verifica() override;
    void AposSalvar() override;
    QString PerguntaExcluir() const override;

private:
    void CaixasAtivas(bool ativas);
    QVector<DBEdit*> caixas_;
};

extern TfrmCadVeiculo* frmCadVeiculo;
