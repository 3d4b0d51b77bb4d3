#pragma once
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include "data/datasource.h"
#include "data/query.h"
#include "audit/leituraauditoria.h"
#include "frame/tfrmmodelo.h"
#include "widgets/datetimeedits.h"
#include "widgets/dbgrid.h"
#include "widgets/dblookupcombobox.h"

// "AUDITORIA": the office's changes to the sellers' data and to what decides money, newest first,
// filtered by period, user, route and kind. Read-only, and for level 1 users only: any other
// session is refused and the screen closes.
class TfrmAuditoria : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmAuditoria(QWidget* owner);

    // At most this many rows are listed, the newest.
    static constexpr int kLimite = 1000;

    QToolButton* btnPesquisar;
    DateEdit *dt1, *dt2;              // the period, both days included
    DBLookupComboBox* dblUsuario;     // a user who has audit rows, or "<< TODOS >>"
    DBLookupComboBox* dblRota;        // a route, or "<< TODAS >>"
    QComboBox* cbAcao;                // a kind (shown with accents, the stored kind as data), or "<< TODAS >>"
    QLabel* lblRegistros;             // rows listed
    DBGrid* DBGrid1;
    QPlainTextEdit *memAnterior, *memNovo;  // the current row's values in full
    Query *qryUsuarios, *qryRotas, *qryAuditoria;
    DataSource *dsUsuarios, *dsRotas, *dsAuditoria;

    void btnPesquisarClick();
    bool Recusado() const { return recusado_; }

protected:
    bool FormKeyDown(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void MontaTela();
    void AbreListas();
    void MostraValores();

    bool recusado_ = false;
    NomesDosCodigos nomes_;  // names of the codes in the listed summaries
};

extern TfrmAuditoria* frmAuditoria;
