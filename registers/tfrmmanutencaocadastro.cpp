/*
 * Normalises the text columns of a table row by row: each button passes a table and its column
 * list to Normaliza, which reads the whole table through qryEu and, for each row, runs an update
 * on qryRotina that writes TextoNormalizado of every column only where the columns still hold the
 * values read. rodando_ is shared by Normaliza and btnSairClick: while a pass runs the buttons are
 * disabled and closing is refused, and a scope guard clears it on every exit from Normaliza. Rows
 * the update misses are checked with Existe, which tells rows changed meanwhile from rows deleted.
 */
#include "registers/tfrmmanutencaocadastro.h"
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QVBoxLayout>
#include "frame/recordpage.h"
#include "data/sqlliteral.h"
#include "frame/valuehelpers.h"
#include "widgets/errorboundary.h"
#include "widgets/seams.h"

TfrmManutencaoCadastro* frmManutencaoCadastro = nullptr;

// Accents go first through RetiraAcentuacao, then only a to z are shifted by 'a' - 'A' (32): 'b'
// (98) becomes 'B' (66); any other character keeps its case.
QString TextoNormalizado(const QString& texto)
{
    QString s = RetiraAcentuacao(texto);
    for (QChar& c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - ('a' - 'A'));
    return s;
}

namespace {
QToolButton* botao(QWidget* parent, const QString& nome, const QString& texto)
{
    return BotaoTexto(parent, nome, texto, 90);
}
} // namespace

TfrmManutencaoCadastro::TfrmManutencaoCadastro(QWidget* owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmManutencaoCadastro"));
    setWindowTitle(QStringLiteral("MANUTENÇÃO DE CADASTROS"));
    resize(460, 200);

    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(4, 4, 4, 4);
    bar->addStretch();
    bar->addWidget(BotaoSair(Panel1));

    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(16, 16, 16, 16);
    auto* botoes = new QHBoxLayout;
    AdvGlowButton1 = botao(Panel2, QStringLiteral("AdvGlowButton1"), QStringLiteral("CLIENTES"));
    AdvGlowButton2 = botao(Panel2, QStringLiteral("AdvGlowButton2"), QStringLiteral("CIDADES"));
    for (QToolButton* b : {AdvGlowButton1, AdvGlowButton2}) {
        b->setMinimumSize(140, 48);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    body->addLayout(botoes);
    // The 0 to 100 range holds only until a pass starts; Normaliza sets the maximum to the row
    // count.
    Gauge1 = new QProgressBar(Panel2);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    body->addWidget(Gauge1);
    Label1 = new QLabel(Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    body->addWidget(Label1);
    body->addStretch();

    ui::OnClick(AdvGlowButton1, this, [this] { AdvGlowButton1Click(); });
    ui::OnClick(AdvGlowButton2, this, [this] { AdvGlowButton2Click(); });
}

void TfrmManutencaoCadastro::AdvGlowButton1Click()
{
    Normaliza(QStringLiteral("clientes"), {QStringLiteral("nome"), QStringLiteral("rua"), QStringLiteral("bairro"),
                                           QStringLiteral("cidade"), QStringLiteral("complemento"),
                                           QStringLiteral("estado")});
}

void TfrmManutencaoCadastro::AdvGlowButton2Click()
{
    Normaliza(QStringLiteral("municipios"), {QStringLiteral("nome")});
}

void TfrmManutencaoCadastro::Normaliza(const QString& tabela, const QStringList& colunas)
{
    if (rodando_) return;  // a pass runs already (a click queued while it ran)
    // the pass rewrites every row: the user says yes to what it will change first, and a hurried
    // Enter answers no
    ui::MsgRequest pergunta{QStringLiteral("Atenção"),
                            QStringLiteral("Os nomes serão gravados em maiúsculas e sem acentos. Deseja continuar?"),
                            ui::MsgIcon::Question, ui::MsgButtons::YesNo, this};
    pergunta.defaultNo = true;
    if (ui::MsgBox(pergunta) != ui::MsgAnswer::Yes) return;
    rodando_ = true;
    // the window keeps working during the pass, but no second pass and no leaving
    for (QToolButton* b : {AdvGlowButton1, AdvGlowButton2, btnSair}) b->setEnabled(false);
    // Runs on every way out of Normaliza, the early return after the warning and any exception
    // from the queries included, so the window is never left locked.
    auto fim = qScopeGuard([this] {
        rodando_ = false;
        for (QToolButton* b : {AdvGlowButton1, AdvGlowButton2, btnSair}) b->setEnabled(true);
    });

    // The whole table is read once; RecordCount gives the total shown by the gauge and the label.
    qryEu->Close();
    qryEu->SQL.Clear();
    qryEu->SQL.Add(QStringLiteral("select * from ") + tabela);
    qryEu->Open();
    const int total = qryEu->RecordCount();
    int alterados = 0, atualizados = 0;
    // qMax keeps the maximum at 1 on an empty table; with no rows the loop does not run and the
    // message reports 0 updated.
    Gauge1->setMaximum(qMax(total, 1));
    Gauge1->setValue(0);
    int posicao = 0;
    for (qryEu->First(); !qryEu->Eof(); qryEu->Next()) {
        qryRotina->Close();
        qryRotina->SQL.Clear();
        // The statement is rebuilt for every row: for municipios and id 42 it reads "update
        // municipios set", "nome=:nome", "where id=42", then "and " with the StillHolds condition
        // on nome.
        qryRotina->SQL.Add(QStringLiteral("update ") + tabela + QStringLiteral(" set "));
        for (int i = 0; i < colunas.size(); ++i)
            qryRotina->SQL.Add((i ? QStringLiteral(",") : QString()) + colunas[i] + QStringLiteral("=:") + colunas[i]);
        // The id is put into the text as a number taken from AsLargeInt, not as a parameter.
        const QString id = QString::number(qryEu->FieldByName(QStringLiteral("id")).AsLargeInt());
        qryRotina->SQL.Add(QStringLiteral("where id=") + id);
        // only over what was read: a row another workstation changed meanwhile is left as it is
        for (const QString& c : colunas)
            qryRotina->SQL.Add(QStringLiteral("and ") + StillHolds(c, QStringLiteral(":") + c + QStringLiteral("_lido")));
        for (const QString& c : colunas) {
            // a null column reads as empty text and goes back as such
            qryRotina->ParamByName(c).SetAsString(TextoNormalizado(qryEu->FieldByName(c).AsString()));
            // The _lido parameter takes the raw value as read, not its text form, so the condition
            // compares against what the row held.
            qryRotina->ParamByName(c + QStringLiteral("_lido")).SetValue(qryEu->FieldByName(c).Value());
        }
        qryRotina->ExecSQL();
        // No row affected means a column changed since the read or the row is gone; Existe tells
        // the two apart, and a deleted row counts in neither total.
        if (qryRotina->RowsAffected() > 0) ++atualizados;
        else if (Existe(tabela, id)) ++alterados;

        ++posicao;
        Gauge1->setValue(posicao);
        Label1->setText(QString::number(posicao) + QStringLiteral(" de ") + QString::number(total));
        emit Progresso(posicao, total);
        // Keeps the window repainting during the pass; anything that reaches Normaliza or
        // btnSairClick meanwhile returns at once because rodando_ is set.
        QCoreApplication::processEvents();
    }
    const QString concluido = QStringLiteral("Concluído: %1 registros atualizados").arg(atualizados);
    // With changed rows the label and the warning carry both counts, and the return skips the
    // information box, so one message shows.
    if (alterados > 0) {
        Label1->setText(Label1->text() + QStringLiteral(" (%1 alterados por outra estação)").arg(alterados));
        ui::MsgBox(QStringLiteral("Atenção"),
                   QStringLiteral("%1 registro(s) alterados por outra estação durante a manutenção ficaram como estavam. "
                                  "Execute a manutenção de novo para normalizá-los.\n").arg(alterados) + concluido,
                   ui::MsgIcon::Warning, ui::MsgButtons::Ok, this);
        return;
    }
    ui::MsgBox(QStringLiteral("Atenção"), concluido, ui::MsgIcon::Information, ui::MsgButtons::Ok, this);
}

// Looks the row up by id with a fresh query, leaving qryEu's position in the running pass
// untouched.
bool TfrmManutencaoCadastro::Existe(const QString& tabela, const QString& id)
{
    Query existe(this);
    existe.SQL.Add(QStringLiteral("select id from ") + tabela + QStringLiteral(" where id=") + id);
    existe.Open();
    return !existe.IsEmpty();
}

void TfrmManutencaoCadastro::btnSairClick()
{
    // Closing is refused while a pass runs, since processEvents can deliver the request mid-pass.
    if (rodando_) return;
    Close();
}

