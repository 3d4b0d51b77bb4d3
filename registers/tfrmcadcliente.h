#pragma once
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <functional>
#include "frame/tfrmcadastro.h"
#include "widgets/datetimeedits.h"
#include "widgets/dbcheckbox.h"
#include "widgets/dbedit.h"
#include "widgets/dblookupcombobox.h"
#include "widgets/dbtext.h"

// The customer register ("CADASTRO DE CLIENTES") over `clientes`: seller, CPF, contacts, address
// with state and city from `municipios`. The list filters by seller and shows the row count; its
// pop-up menu deletes a customer without sale cards, lists a customer's sale cards and opens the
// customer's statement (also from the toolbar).
class TfrmCadCliente : public TfrmCadastro {
    Q_OBJECT
public:
    // The customer's statement, opened by the program's opener (none: no statement button).
    using AbreExtrato = std::function<void(QWidget* owner, qint64 idCliente)>;
    explicit TfrmCadCliente(QWidget* owner, AbreExtrato abreExtrato = {});

    // record page "DETALHES"
    DBText* DBText1;
    DBCheckBox* DBCheckBox1;
    DBEdit *edtNome, *edtCPF, *edtContato1, *edtContato2, *edtObs, *edtMae, *edtEmail, *edtApelido, *edtRua,
        *edtNumero, *edtBairro, *edtComplemento;
    DBLookupComboBox *dblVendedores, *dblUF, *dblCidade;
    DBDateEdit* edtNascimento;
    Query* qryCliente;
    DataSource* dsCliente;
    Query *qryVendedores, *qryMunicipios, *qryCidades;
    DataSource *dsVendedores, *dsMunicipios, *dsCidades;

    // list page
    DBLookupComboBox* DBLookupComboBox1;   // seller filter
    Query* qryVendedor;
    DataSource* dsVendedor;
    QLabel* Label10;                       // row count
    QMenu* PopupMenu1;
    QAction *Excluir1, *Fichas1;
    QAction* Extrato1;                     // "Extrato do Cliente", when the program gives the way to it
    QToolButton* btnExtrato;               // "Extrato do Cliente"

    void AbrirRegistro() override;
    void dblUFCloseUp();
    void Excluir1Click();
    void Fichas1Click();
    // The statement of the customer on the record page, or else of the list's current row.
    void btnExtratoClick();
    // The CPF checks of Enter in the CPF box; true when the key press is abandoned (duplicate).
    bool edtCPFEnter();

protected:
    void FiltrosLista(Query& lista) override;
    void AposPesquisar() override;
    void AbrirListas() override;
    void Padroes() override;
    bool Verifica() override;
    WriteGuard GuardaAoGravar() const override;
    void GravaJunto() override;
    void AposSalvar() override;
    bool FormKeyDown(QKeyEvent* e) override;

private:
    void MontaCadastro();
    void MontaListagem();
    QWidget* CaixaDoCampo(const QString& campo) const;
    // The duplicate check of a new customer's CPF (Enter in the box, and again inside Salvar).
    bool CPFJaCadastrado(const QString& cpf);
    AbreExtrato abreExtrato_;
};

extern TfrmCadCliente* frmCadCliente;
