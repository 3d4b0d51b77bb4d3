#pragma once
#include <QAction>
#include <QDateTime>
#include <QMenu>
#include <QPushButton>
#include <functional>
#include "frame/tfrmcadastro.h"
#include "widgets/datetimeedits.h"
#include "widgets/dbcheckbox.h"
#include "widgets/dbedit.h"
#include "widgets/dblookupcombobox.h"
#include "widgets/dbtext.h"

// The route register ("CADASTRO DE ROTAS"): a route is one trip of a seller with a vehicle. From
// here a route's kits are loaded, its stock is edited and its details are shown. Routes are never
// deleted here.
class TfrmCadRota : public TfrmCadastro {
    Q_OBJECT
public:
    using Abridor = std::function<void(QWidget* owner)>;
    // `abreCadKits` opens the kit register ("Cadastro de Kits").
    explicit TfrmCadRota(QWidget* owner, Abridor abreCadKits = {});

    // record page "CADASTRO"
    Query* qryRota;
    DataSource* dsRota;
    DBText* DBText1;            // id
    DBEdit* edtRota;
    DBLookupComboBox* dblVendedor;
    DBLookupComboBox* dblVeiculo;
    DBDateTimeEdit *dtI, *dtF;  // inicio, fim
    DBEdit *edtKmInicial, *edtKmFinal;
    DBCheckBox* DBCheckBox1;    // ativo
    DBText* DBText2;            // DtSaida
    QPushButton* btnInformarKits;
    QPushButton* AdvGlowButton1;  // "Cadastro de Kits"
    Query *qryFuncionario, *qryVeiculo;
    DataSource *dsFuncionario, *dsVeiculo;

    // list page
    DBLookupComboBox* DBLookupComboBox1;  // seller filter
    Query* qryVendedores;
    DataSource* dsVendedores;
    QMenu* PopupMenu1;
    QAction *EditarEstoquedaRota1, *DetalhesdaRota1;

    void btnPesquisarClick() override;
    void AbrirRegistro() override;
    void btnNovoClick() override;
    void btnInformarKitsClick();
    void EditarEstoquedaRota1Click();
    void DetalhesdaRota1Click();

protected:
    void AbrirListas() override;
    void Padroes() override;
    bool Verifica() override;
    WriteGuard GuardaAoGravar() const override;
    void AposSalvar() override;
    bool FormKeyDown(QKeyEvent* e) override;

private:
    void MontaCadastro();
    void MontaListagem();
    // "Informar Kits da Rota" only while a stored route is shown and the screen could be left.
    void dsRotaDataChange();
    bool RotaCarregada() const;

    Abridor abreCadKits_;
    QDateTime abertura_;  // when the screen opened: a new route runs from 30 days before to then
};

extern TfrmCadRota* frmCadRota;
