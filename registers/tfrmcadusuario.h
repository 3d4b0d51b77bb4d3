#pragma once
#include <QLabel>
#include "data/datasource.h"
#include "data/query.h"
#include "frame/tfrmcadastro.h"
#include "widgets/dbcheckbox.h"
#include "widgets/dbedit.h"
#include "widgets/dblookupcombobox.h"
#include "widgets/dbtext.h"

// The users of this system and of the sellers' mobile application (table usuarios). The master
// account, id 1, is listed and opened only by itself.
class TfrmCadUsuario : public TfrmCadastro {
    Q_OBJECT
public:
    explicit TfrmCadUsuario(QWidget* owner);

    Query* qryUsuario;
    DataSource* dsUsuario;
    DBText* DBText1;
    DBCheckBox* DBCheckBox1;
    DBEdit *edtNome, *edtLogin, *edtSenha, *edtLoja;
    DBLookupComboBox* cdNivel;
    MemTable* memNiveis;   // the levels the box offers: name shown, value stored
    DataSource* dsNiveis;

    void btnNovoClick() override;
    void btnAlterarClick() override;
    // Right-click on the record page: the login of the open row is typed as a CPF.
    void TabCadastroContextPopup();
    // Leaving the login box of a new user: a login already in use is refused.
    void edtLoginExit();

protected:
    void FiltrosLista(Query& lista) override;
    void Padroes() override;
    bool Verifica() override;
    WriteGuard GuardaAoGravar() const override;
    void AposSalvar() override;
    QString PerguntaExcluir() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EscondeListagem();
};

extern TfrmCadUsuario* frmCadUsuario;
