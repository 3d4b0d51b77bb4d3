#pragma once
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVector>
#include "data/datasource.h"
#include "data/guardedwrite.h"
#include "data/query.h"
#include "frame/tfrmmodelo.h"
#include "frame/barraregistro.h"
#include "widgets/dbedit.h"
#include "widgets/dbgrid.h"
#include "widgets/maskedit.h"

// The register screen, written once: a toolbar whose buttons follow the state of the record set,
// a record page and a list page with a search box and a grid. A register states its table, boxes,
// statements, defaults, checks and messages through the hooks below, and overrides a handler only
// where it departs from the pattern.
class TfrmCadastro : public TfrmModelo {
    Q_OBJECT
public:
    QToolButton *btnNovo, *btnAlterar, *btnSalvar, *btnCancelar, *btnExcluir;
    QTabWidget* PageControl1;
    QWidget* TabCadastro;   // page 0, the record page
    QWidget* TabListagem;   // page 1, "LISTAGEM"
    QFrame* pnlPesquisa;
    QToolButton* btnPesquisar;
    QLabel* lblPesquisa;
    MaskEdit* MaskEdit1;
    QHBoxLayout* Filtros;   // the screen's own filters, beside the search box
    DBGrid* DBGrid1;
    QLabel* lblSituacao;    // under the list: what the last action did ("Registro salvo.")
    Query* qryLista;
    DataSource* dsLista;
    Query* qryVerifica;
    bool novo = false;

    virtual void btnPesquisarClick();
    virtual void btnNovoClick();
    virtual void btnAlterarClick();
    virtual void btnSalvarClick();
    virtual void btnCancelarClick();
    virtual void btnExcluirClick();
    void btnSairClick() override;
    // Loads the list's current row into the record set and shows the record page.
    virtual void AbrirRegistro();

    // The record set and its data source.
    Query* RecordSet() const { return record_; }
    DataSource* RecordSource() const { return recordSource_; }

protected:
    TfrmCadastro(QWidget* owner, const QString& caption, const QString& recordCaption);

    // Wiring, called by the register's constructor.
    void SetRecordSet(Query* query, DataSource* source);
    // A box of the record page that the toolbar rule enables only while inserting or editing.
    void AddDataBox(QWidget* box);
    // Novo and Editar put the focus in the first box of the record that takes it.
    void PrimeiraCaixa();
    // The list statement: select line, neutral where line, filters, search on nome, order line.
    QString listSelect, listWhere = QStringLiteral("where (1=1)"), listOrder;
    // The record set's statement for one row: its select line; the row's id is written after it.
    QString recordSelect;
    // Finishes the pattern's wiring: runs Pesquisar once and shows the list page.
    void Iniciar();

    // Hooks -------------------------------------------------------------------------------------
    // Filter lines of the list ("and ..."), after the neutral where line.
    virtual void FiltrosLista(Query& lista) {}
    virtual void AposPesquisar() {}
    // Look-up lists of the record page, opened by Novo and Editar.
    virtual void AbrirListas() {}
    // Values of a new row.
    virtual void Padroes() {}
    // The checks of Salvar in their order; false after a refusal (see Recusa).
    virtual bool Verifica() { return true; }
    // What keeps Salvar apart from the same save elsewhere (see GuardedWrite): the key of what its
    // checks must find unique across every workstation (a CPF, a login), a check of its own (a
    // closed route's), or none (the default). With a key or a check, or with `salvarComposto`, the
    // checks, the post and GravaJunto run as one guarded write, tried again whole when another
    // server's save conflicts. Called with the typed row in place: what it keeps of it stays so
    // for every try.
    virtual WriteGuard GuardaAoGravar() const { return WriteGuard::None(); }
    // What a save writes besides its row, in the save's transaction (with `salvarComposto`).
    virtual void GravaJunto() {}
    // After the post: by default the record set is closed.
    virtual void AposSalvar() { record_->Close(); }
    virtual QString PerguntaExcluir() const { return QStringLiteral("Deseja excluir este registro?"); }
    // Once Excluir is confirmed, before the row goes: what goes with it.
    virtual void AntesExcluir() {}
    // What goes with a deleted row, in the deletion's transaction (with `excluirComposto`).
    virtual void ExcluiJunto() {}
    // After the record set deleted its row: by default closed, the list read again and shown.
    virtual void AposExcluir();

    // Helpers -----------------------------------------------------------------------------------
    // A save refusal: "Preencha ... antes de Salvar!" with the question icon (title "Atenção"
    // unless the register titles its refusals otherwise); the focus goes to the box. Always false,
    // so a check reads `if (vazio) return Recusa(box, msg);`.
    bool Recusa(QWidget* box, const QString& message, const QString& title = QStringLiteral("Atenção"));
    // Whether a row exists whose column equals the value (a failure to read counts as none).
    bool Duplicado(const QString& selectLine, const QString& whereLine, const QString& param, const QString& value);
    // The duplicate message: question icon, OK, title "Atenção!".
    void AvisoDuplicado(const QString& message);
    // The check of a box of a new row when it is left: a value already stored is refused with the
    // message, the field emptied and the focus given back to the box.
    void DuplicadoAoSair(DBEdit* box, const QString& selectLine, const QString& whereLine, const QString& param,
                         const QString& message);
    void MostraCadastro() { PageControl1->setCurrentIndex(0); }
    void MostraListagem() { PageControl1->setCurrentIndex(1); }
    // After a save that closed the record: the list in front with the stored row selected.
    void MostraSalvo(const QVariant& id);
    // Editar and Excluir with no row loaded act on the list's selected row: it is opened first.
    bool RegistroCarregado();
    // The toolbar rule, from the state of the set that reported.
    void RegraBarra(DataSet* set);
    // The toolbar with no row loaded: Novo and Sair on, the rest off.
    void BarraSemRegistro();

    // Keys of the pattern; a register without some of them clears the flag.
    bool enterPesquisa = true;        // Enter in the search box runs Pesquisar
    // Options of the pattern, read when it is wired (SetRecordSet, Iniciar).
    bool regraBarra = true;           // the toolbar follows the record set (else each button sets it)
    bool botaoPesquisar = true;       // the list page has its Pesquisar button
    bool botaoExcluir = true;         // the toolbar has Excluir (else rows go another way)
    bool enterGradeAbre = true;       // Enter in the grid opens the row
    bool duploCliqueAbre = true;      // double-click in the grid opens the row
    bool salvarComposto = false;      // Salvar writes more than the row (GravaJunto): one guarded write
    bool excluirComposto = false;     // Excluir deletes more than the row (ExcluiJunto): one guarded write
    bool FormKeyDown(QKeyEvent* e) override;

private:
    // After the row is stored: the register's follow-up, then the list with the row.
    // By value: following up the save may close the record whose field held it.
    void Salvo(QVariant id);
    // A required column left empty that the register did not declare required itself: refused
    // naming its box ("Preencha o campo KM INICIAL."). The declared ones keep the post's refusal.
    bool ObrigatoriosPreenchidos();
    QWidget* CaixaDoCampo(const QString& campo) const;
    // A save the server did not confirm is looked up before Salvar may run again (before the
    // checks, which would take the stored row for a duplicate): stored, the row is read again and
    // the save's follow-up runs; not stored, the user is told and saves again.
    void ConfereGravacaoIncerta();
    // A save repeated after it was made (its operation key found): the list with the stored row.
    void MostraJaFeito(const QVariant& id);

    int leiturasLista_ = 0;  // times the list was read: a save's follow-up may have read it
    Query* record_ = nullptr;
    DataSource* recordSource_ = nullptr;
    BarraRegistro barra_;
};
