// FECHAMENTO: closing the route with the money counted against what the settlement expects.
#include "settlement/ui/abafechamento.h"
#include <QGridLayout>
#include <QVBoxLayout>
#include <algorithm>
#include "core/moneysum.h"
#include "core/userformats.h"
#include "frame/auditoria.h"
#include "frame/screenparts.h"
#include "frame/session.h"
#include "report/ui/reportpreview.h"
#include "settlement/reports/extratofechamento.h"
#include "settlement/ui/partes.h"
#include "settlement/ui/tfrmprestacaodecontas.h"
#include "widgets/errorboundary.h"
#include "widgets/limitetexto.h"
#include "widgets/seams.h"

namespace {

// Expected labels, counted boxes and difference labels all use this width, so each form's row
// lines up under the column headings.
constexpr int kLarguraValor = 130;

// A figure of this tab: as wide as the counted boxes, so the columns line up.
QLabel* ValorAlinhado(const QString& name)
{
    QLabel* l = Valor(name);
    l->setFixedWidth(kLarguraValor);
    return l;
}

// The %1 takes the text colour, which PintaDiferenca chooses.
const QString kEstiloValor = QStringLiteral("font-weight: bold; background: white; border: 1px solid #a0a0a0;"
                                            " padding: 1px 4px; color: %1;");

// A difference in red when money is missing, in green when there is more than expected.
void PintaDiferenca(QLabel* l, Money diferenca)
{
    // The sign decides the colour: below zero is red, above zero is green, and exactly zero is
    // navy.
    const char* cor = diferenca < Money() ? "#c00000" : diferenca > Money() ? "#007a00" : "navy";
    l->setStyleSheet(kEstiloValor.arg(QLatin1String(cor)));
    l->setText(Dinheiro(diferenca));
}

// The closing's column of each form in control names: edtConferidoDinheiro, lblEsperadoPix...
const char* const kNomesDasFormas[] = {"Dinheiro", "Cartao", "Pix", "Transferencia", "Deposito"};

// Closing dates and times in this tab's texts all go through FormatDateTime.
QString Quando(const QDateTime& dt) { return FormatDateTime(dt); }

// A line in red under the amounts: money that none of them takes in.
QLabel* AvisoEmVermelho(const QString& name)
{
    auto* l = new QLabel;
    l->setObjectName(name);
    l->setStyleSheet(QStringLiteral("color: #c00000;"));
    l->setWordWrap(true);
    return l;
}

// True when every form's counted value is zero; the close handler then asks a second time.
bool NadaConferido(const Fechamento& f)
{
    return std::all_of(f.conferido.begin(), f.conferido.end(), [](Money m) { return m.isZero(); });
}

} // namespace

// Adds the closing tab. The tab reads the route's figures each time it is shown, because expenses
// can change on other tabs while it is hidden.
void TfrmPrestacaoDeContas::MontaFechamento()
{
    abaFechamento = new AbaFechamento(*this);
    PageControl1->addTab(abaFechamento, QStringLiteral("FECHAMENTO"));
    // an expense saved or deleted on its tab counts as soon as this tab is shown again (on a
    // closed route it only tells that the figures moved)
    connect(PageControl1, &QTabWidget::currentChanged, abaFechamento, [this](int) {
        // While the form is busy with a load, switching to the tab does not recalculate.
        if (PageControl1->currentWidget() == abaFechamento && !Ocupado())
            ui::Guard(this, [this] { abaFechamento->Recalcula(); });
    });
}

// Builds the closing tab and connects it. The top strip holds the route's state and the close,
// reopen and print buttons. Below it, the per-form grid (expected, counted, difference) sits
// beside the cash account, followed by the observation and the history of closings. Editing a
// counted box or the retained-commission box refreshes the figures from the screen only while no
// stored closing is shown. Trava(false) at the end sets the controls before any route is searched.
AbaFechamento::AbaFechamento(TfrmPrestacaoDeContas& tela) : tela_(tela)
{
    setObjectName(QStringLiteral("tsFechamento"));

    // top strip: the route's state and the actions
    QHBoxLayout* topo;
    QFrame* tiraTopo = Tira(topo);
    lblSituacao = Rotulo(QString(), tiraTopo);
    lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    btnFecharRota = BotaoFigura(tiraTopo, QStringLiteral("btnFecharRota"), QStringLiteral("Fechar Rota"),
                                QStringLiteral("salvar"), 110);
    btnReabrir = BotaoFigura(tiraTopo, QStringLiteral("btnReabrir"), QStringLiteral("Reabrir"),
                             QStringLiteral("cancelar"), 96);
    btnImprimirFechamento = BotaoFigura(tiraTopo, QStringLiteral("btnImprimirFechamento"), QStringLiteral("Imprimir"),
                                        QStringLiteral("imprimir"), 96);
    topo->addWidget(lblSituacao, 1);
    topo->addWidget(btnFecharRota);
    topo->addWidget(btnReabrir);
    topo->addWidget(btnImprimirFechamento);

    // per payment form: expected, counted, difference
    auto* formas = new QGridLayout;
    formas->setHorizontalSpacing(6);
    formas->setVerticalSpacing(3);
    formas->addWidget(Faixa(QStringLiteral("FORMA"), nullptr), 0, 0);
    formas->addWidget(Faixa(QStringLiteral("ESPERADO"), nullptr), 0, 1);
    formas->addWidget(Faixa(QStringLiteral("CONFERIDO"), nullptr), 0, 2);
    formas->addWidget(Faixa(QStringLiteral("DIFERENÇA"), nullptr), 0, 3);
    // Form i fills row i+1, and its index is also its slot in Fechamento's arrays. The control
    // names join the prefix with kNomesDasFormas, giving names such as edtConferidoPix.
    for (int i = 0; i < kNumFormas; ++i) {
        const QString forma = QLatin1String(kNomesDasFormas[i]);
        lblEsperado[i] = ValorAlinhado(QStringLiteral("lblEsperado") + forma);
        edtConferido[i] = new CalcEdit;
        edtConferido[i]->setObjectName(QStringLiteral("edtConferido") + forma);
        edtConferido[i]->setFixedWidth(kLarguraValor);
        lblDiferenca[i] = ValorAlinhado(QStringLiteral("lblDiferenca") + forma);
        formas->addWidget(Rotulo(NomeDaForma(i), nullptr), i + 1, 0);
        formas->addWidget(lblEsperado[i], i + 1, 1);
        formas->addWidget(edtConferido[i], i + 1, 2);
        formas->addWidget(lblDiferenca[i], i + 1, 3);
    }
    lblTotalEsperado = ValorAlinhado(QStringLiteral("lblTotalEsperado"));
    lblTotalConferido = ValorAlinhado(QStringLiteral("lblTotalConferido"));
    lblTotalDiferenca = ValorAlinhado(QStringLiteral("lblTotalDiferenca"));
    // Below the forms: the totals are on row kNumFormas+1 and the amount to deliver on +2, its
    // caption spanning columns 0 and 1 and its value under the counted column. The two warnings
    // are on +3 and +4, and row +5 takes the spare height.
    formas->addWidget(Rotulo(QStringLiteral("TOTAL"), nullptr), kNumFormas + 1, 0);
    formas->addWidget(lblTotalEsperado, kNumFormas + 1, 1);
    formas->addWidget(lblTotalConferido, kNumFormas + 1, 2);
    formas->addWidget(lblTotalDiferenca, kNumFormas + 1, 3);
    lblTotalEntregar = ValorAlinhado(QStringLiteral("lblTotalEntregar"));
    // The font size is appended to the style sheet Valor set rather than replacing it.
    lblTotalEntregar->setStyleSheet(lblTotalEntregar->styleSheet() + QStringLiteral(" font-size: 14pt;"));
    formas->addWidget(Rotulo(QStringLiteral("TOTAL A ENTREGAR"), nullptr), kNumFormas + 2, 0, 1, 2, Qt::AlignRight);
    formas->addWidget(lblTotalEntregar, kNumFormas + 2, 2);
    lblSemForma = AvisoEmVermelho(QStringLiteral("lblSemForma"));
    formas->addWidget(lblSemForma, kNumFormas + 3, 0, 1, 4);
    lblDespesasSemTipo = AvisoEmVermelho(QStringLiteral("lblDespesasSemTipo"));
    formas->addWidget(lblDespesasSemTipo, kNumFormas + 4, 0, 1, 4);
    formas->setRowStretch(kNumFormas + 5, 1);

    // the cash account
    auto* dinheiro = new QGridLayout;
    dinheiro->setHorizontalSpacing(6);
    dinheiro->setVerticalSpacing(3);
    dinheiro->addWidget(Faixa(QStringLiteral("DINHEIRO"), nullptr), 0, 0, 1, 2);
    lblDinheiroRecebido = ValorAlinhado(QStringLiteral("lblDinheiroRecebido"));
    lblDespesasDinheiro = ValorAlinhado(QStringLiteral("lblDespesasDinheiro"));
    lblDepositos = ValorAlinhado(QStringLiteral("lblDepositos"));
    lblComissaoVendas = ValorAlinhado(QStringLiteral("lblComissaoVendas"));
    lblComissaoOutrasRotas = ValorAlinhado(QStringLiteral("lblComissaoOutrasRotas"));
    lblComissao = ValorAlinhado(QStringLiteral("lblComissao"));
    lblComissaoRetida = ValorAlinhado(QStringLiteral("lblComissaoRetida"));
    lblDinheiroEsperado = ValorAlinhado(QStringLiteral("lblDinheiroEsperado"));
    chkComissaoRetida = new QCheckBox(QStringLiteral("COMISSÃO RETIDA NO CAIXA"));
    chkComissaoRetida->setObjectName(QStringLiteral("chkComissaoRetida"));
    // These entries fill rows 1 to 9 of the cash account in this order. The entry with no caption
    // is the checkbox, which sits right-aligned in the value column.
    const std::pair<const char*, QWidget*> conta[] = {
        {"COBRANÇAS E VENDAS A VISTA", lblDinheiroRecebido},
        {"(-) DESPESAS PAGAS EM DINHEIRO", lblDespesasDinheiro},
        {"(-) DEPÓSITOS E DINHEIRO ENTREGUE", lblDepositos},
        {"COMISSÃO DAS VENDAS", lblComissaoVendas},
        {"COMISSÃO À VISTA DE OUTRAS ROTAS", lblComissaoOutrasRotas},
        {"COMISSÃO DO VENDEDOR", lblComissao},
        {nullptr, chkComissaoRetida},
        {"(-) COMISSÃO RETIDA", lblComissaoRetida},
        {"(=) DINHEIRO A ENTREGAR", lblDinheiroEsperado},
    };
    int linha = 1;
    for (const auto& [rotulo, valor] : conta) {
        if (rotulo) dinheiro->addWidget(Rotulo(QString::fromUtf8(rotulo), nullptr), linha, 0);
        dinheiro->addWidget(valor, linha, 1, rotulo ? Qt::Alignment() : Qt::AlignRight);
        ++linha;
    }
    lblQuemDeve = new QLabel;
    lblQuemDeve->setObjectName(QStringLiteral("lblQuemDeve"));
    // The line below the account spans both columns, right-aligned.
    dinheiro->addWidget(lblQuemDeve, linha++, 0, 1, 2, Qt::AlignRight);
    dinheiro->setRowStretch(linha, 1);

    auto* meio = new QHBoxLayout;
    meio->setSpacing(24);
    meio->addLayout(formas);
    meio->addLayout(dinheiro);
    meio->addStretch(1);

    edtObservacao = new QLineEdit;
    edtObservacao->setObjectName(QStringLiteral("edtObservacao"));
    LimitaCaracteres(edtObservacao, 1000);  // fechamentos.Observacao
    lblAviso = new QLabel;
    lblAviso->setObjectName(QStringLiteral("lblAviso"));
    lblAviso->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    lblAviso->setWordWrap(true);
    lblAviso->setVisible(false);

    qryHistorico.setParent(this);
    qryHistorico.setObjectName(QStringLiteral("qryHistorico"));
    dsHistorico = new DataSource(&qryHistorico, this);
    dsHistorico->setObjectName(QStringLiteral("dsHistorico"));
    DBGridHistorico = Grade(QStringLiteral("DBGridHistorico"), dsHistorico,
                            {{QStringLiteral("id"), QStringLiteral("Nº"), 50},
                             {QStringLiteral("DataHora"), QStringLiteral("FECHADO EM"), 130},
                             {QStringLiteral("Usuario"), QStringLiteral("FECHADO POR"), 140},
                             {QStringLiteral("Esperado"), QStringLiteral("ESPERADO"), 95},
                             {QStringLiteral("Conferido"), QStringLiteral("CONFERIDO"), 95},
                             {QStringLiteral("Diferenca"), QStringLiteral("DIFERENÇA"), 95},
                             {QStringLiteral("Situacao"), QStringLiteral("SITUAÇÃO"), 80},
                             {QStringLiteral("ReabertoEm"), QStringLiteral("REABERTO EM"), 130},
                             {QStringLiteral("UsuarioReabriu"), QStringLiteral("REABERTO POR"), 140}});
    DBGridHistorico->setMinimumHeight(90);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(4);
    l->addWidget(tiraTopo);
    l->addWidget(lblAviso);
    l->addLayout(meio);
    l->addWidget(Rotulado(QStringLiteral("OBSERVAÇÃO"), edtObservacao));
    l->addWidget(Faixa(QStringLiteral("HISTÓRICO DE FECHAMENTOS"), nullptr));
    l->addWidget(DBGridHistorico, 1);

    for (CalcEdit* e : edtConferido)
        ui::ConnectGuarded(e, &CalcEdit::ValueChanged, &tela_, [this] { if (!atual_) Preenche(DaTela()); });
    ui::ConnectGuarded(chkComissaoRetida, &QCheckBox::toggled, &tela_, [this] { if (!atual_) Preenche(DaTela()); });
    ui::OnClick(btnFecharRota, &tela_, [this] { btnFecharRotaClick(); });
    ui::OnClick(btnReabrir, &tela_, [this] { btnReabrirClick(); });
    ui::OnClick(btnImprimirFechamento, &tela_, [this] { btnImprimirFechamentoClick(); });
    Trava(false);
}

// The closing's reads and writes use the connection of the route list query.
Connection& AbaFechamento::Conexao() { return tela_.acerto.qryLista.GetConnection(); }

// Shows the route now searched. The counted boxes, the observation and the checkbox are cleared
// only when the route differs from the one shown before, so showing the same route again keeps
// what was counted. It then loads the stored closing and history, if any, and recalculates.
void AbaFechamento::Mostra()
{
    const int rota = tela_.acerto.RotaCod();
    if (rota != rotaMostrada_) {
        // another route: nothing counted yet
        rotaMostrada_ = rota;
        for (CalcEdit* e : edtConferido) e->SetValue(0);
        edtObservacao->clear();
        // The checkbox's signal is blocked so that resetting it does not recompute with figures
        // from the previous route.
        const QSignalBlocker quieto(chkComissaoRetida);
        chkComissaoRetida->setChecked(false);
    }
    // atual_ and the history are cleared first, so with no route the tab shows no closing and no
    // history.
    atual_.reset();
    qryHistorico.Close();
    if (tela_.acerto.TemRota()) {
        atual_ = FechamentoAtual(Conexao(), rota);
        AbreHistorico(qryHistorico, rota);
        // The three money columns of the history get a two-decimal display format.
        for (const char* campo : {"Esperado", "Conferido", "Diferenca"})
            qryHistorico.FieldByName(QLatin1String(campo)).SetDisplayFormat(QStringLiteral(",0.00;-,0.00"));
    }
    Recalcula();
}

// Recomputes the expected amounts from acerto on every call. On an open route the screen's counted
// values are shown against them. On a closed route the stored closing is shown, and it is compared
// with what the route's figures would give today.
void AbaFechamento::Recalcula()
{
    esperado_ = CalculaEsperado(tela_.acerto);
    lblSemForma->setText(esperado_.semForma.isZero()
                             ? QString()
                             : QStringLiteral("Pagamentos sem forma de pagamento válida: %1 (fora do esperado)")
                                   .arg(Dinheiro(esperado_.semForma)));
    lblDespesasSemTipo->setText(
        esperado_.despesasSemTipo.isZero()
            ? QString()
            : QStringLiteral("Despesas sem tipo válido: %1 (fora das despesas em dinheiro e dos depósitos)")
                  .arg(Dinheiro(esperado_.despesasSemTipo)));
    // A stored closing makes the tab read-only; without one, whether it can be edited depends on
    // there being a route.
    Trava(atual_.has_value());
    if (!atual_) {
        lblSituacao->setText(tela_.acerto.TemRota() ? QStringLiteral("ROTA ABERTA") : QString());
        lblAviso->setVisible(false);
        Preenche(DaTela());
        return;
    }
    const Fechamento& f = *atual_;
    lblSituacao->setText(QStringLiteral("ROTA FECHADA POR %1 EM %2").arg(f.usuario, Quando(f.dataHora)));
    {
        // The stored values are set with signals blocked so that filling the boxes does not start
        // a recomputation from the screen.
        const QSignalBlocker quieto(chkComissaoRetida);
        chkComissaoRetida->setChecked(f.comissaoRetida);
    }
    for (int i = 0; i < kNumFormas; ++i) {
        const QSignalBlocker quieto(edtConferido[i]);
        edtConferido[i]->SetValue(f.conferido[i].toDouble());
    }
    edtObservacao->setText(f.observacao);
    edtObservacao->setCursorPosition(0);
    Preenche(f);
    // the stored closing stays as it was; say so when the route's figures moved since
    const Fechamento hoje = MontaFechamento(esperado_, f.comissaoRetida, f.conferido, f.observacao);
    const bool mudou = hoje.esperado != f.esperado || hoje.comissao != f.comissao;
    lblAviso->setText(mudou ? QStringLiteral("Os valores da rota mudaram depois do fechamento: hoje o total a "
                                             "entregar seria %1. Reabra a rota para fechá-la de novo.")
                                  .arg(Dinheiro(hoje.TotalEsperado()))
                            : QString());
    lblAviso->setVisible(mudou);
}

// Builds a closing from the current expected amounts and what the screen holds: each box's value
// turned into Money, the checkbox and the trimmed observation.
Fechamento AbaFechamento::DaTela() const
{
    std::array<Money, kNumFormas> conferido{};
    for (int i = 0; i < kNumFormas; ++i) conferido[i] = moneyOf(edtConferido[i]->Value());
    Fechamento f = MontaFechamento(esperado_, chkComissaoRetida->isChecked(), conferido, edtObservacao->text().trimmed());
    f.idRota = rotaMostrada_;  // the route searched, whose figures these are
    return f;
}

// Writes a closing into both blocks. The two commission parts, however, come from esperado_,
// because a closing does not carry them.
void AbaFechamento::Preenche(const Fechamento& f)
{
    lblDinheiroRecebido->setText(Dinheiro(f.DinheiroRecebido()));
    lblDespesasDinheiro->setText(Dinheiro(f.despesasDinheiro));
    lblDepositos->setText(Dinheiro(f.depositos));
    lblComissao->setText(Dinheiro(f.comissao));
    // The retained commission shows the full commission when the box is ticked, and zero
    // otherwise.
    lblComissaoRetida->setText(Dinheiro(f.comissaoRetida ? f.comissao : Money()));
    // Slot 0 is the cash form, named Dinheiro in kNomesDasFormas, so its expected amount is the
    // cash to deliver.
    lblDinheiroEsperado->setText(Dinheiro(f.esperado[0]));
    lblQuemDeve->setText(QuemDeveODinheiro(f.esperado[0]));
    lblQuemDeve->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;")
                                   .arg(f.esperado[0] < Money() ? QStringLiteral("#c00000") : QStringLiteral("navy")));
    for (int i = 0; i < kNumFormas; ++i) {
        lblEsperado[i]->setText(Dinheiro(f.esperado[i]));
        PintaDiferenca(lblDiferenca[i], f.Diferenca(i));
    }
    lblTotalEsperado->setText(Dinheiro(f.TotalEsperado()));
    lblTotalConferido->setText(Dinheiro(f.TotalConferido()));
    PintaDiferenca(lblTotalDiferenca, f.TotalDiferenca());
    lblTotalEntregar->setText(Dinheiro(f.TotalEsperado()));
    // A stored closing keeps only the commission's total: its two parts are the route's figures,
    // which a closed route keeps; when they moved since (lblAviso says so) they are not the
    // closing's parts and are left out rather than shown beside a total they do not add up to.
    const bool partesDoTotal = !atual_ || esperado_.Comissao() == f.comissao;
    lblComissaoVendas->setText(partesDoTotal ? Dinheiro(esperado_.comissaoVendas) : QString());
    lblComissaoOutrasRotas->setText(partesDoTotal ? Dinheiro(esperado_.comissaoAvista) : QString());
}

// The counted boxes, the observation, the checkbox and the close button can be used only with a
// route and no stored closing. Reopening is the reverse, enabled only while a closing is stored.
void AbaFechamento::Trava(bool fechada)
{
    const bool rota = tela_.acerto.TemRota();
    // a stored closing is shown for reading: off, so it looks like every record shown for reading
    for (CalcEdit* e : edtConferido) e->setEnabled(!fechada && rota);
    edtObservacao->setEnabled(!fechada && rota);
    chkComissaoRetida->setEnabled(!fechada && rota);
    btnFecharRota->setEnabled(!fechada && rota);
    // only SUPER reopens; the handler checks again
    btnReabrir->setVisible(Nivel == QLatin1String("1"));
    btnReabrir->setEnabled(fechada);
    // Printing needs at least one row in the history, because the printout is of the history row
    // selected.
    btnImprimirFechamento->setEnabled(qryHistorico.Active() && !qryHistorico.IsEmpty());
}

// The steps run in a fixed order. It first refuses without a searched route or when a closing is
// stored, then recalculates and asks for confirmation, asking again if nothing was counted. Next
// it stores the closing, handles figures that moved or a closing made elsewhere, reloads the tab,
// and finally prints.
void AbaFechamento::btnFecharRotaClick()
{
    if (!tela_.acerto.TemRota() || rotaMostrada_ <= 0 || atual_) return;
    Recalcula();  // what is stored is what the screen shows
    const Fechamento naTela = DaTela();
    if (ui::MsgBox(QStringLiteral("Atenção"),
                   QStringLiteral("Deseja fechar a rota com o total a entregar de %1 e diferença de %2?")
                       .arg(Dinheiro(naTela.TotalEsperado()), Dinheiro(naTela.TotalDiferenca())),
                   ui::MsgIcon::Question, ui::MsgButtons::YesNo, &tela_) != ui::MsgAnswer::Yes)
        return;
    // nothing counted at all is more often a slip than a count: asked once more, "Não" the default
    if (NadaConferido(naTela)) {
        const ui::MsgRequest pergunta{.title = QStringLiteral("Atenção"),
                                      .text = QStringLiteral("Nenhum valor foi conferido: todas as formas estão com "
                                                             "0,00. Deseja fechar a rota assim mesmo?"),
                                      .icon = ui::MsgIcon::Question,
                                      .buttons = ui::MsgButtons::YesNo,
                                      .parent = &tela_,
                                      .defaultNo = true};
        if (ui::MsgBox(pergunta) != ui::MsgAnswer::Yes) return;
    }
    Fechamento f = naTela;
    // The closing is recorded under the user logged in to the session.
    f.idUsuario = CODUSUR.toLongLong();
    f.usuario = USUARIO;
    // FechaRota gets the expected amounts this screen computed, so it can report whether the
    // route's figures have moved since.
    const ResultadoFechamento r = FechaRota(Conexao(), f, esperado_, Audita);
    if (r.mudou) {
        ui::MsgBox(QStringLiteral("Atenção"),
                   QStringLiteral("Os valores da rota mudaram desde a pesquisa. Pesquise novamente antes de fechar."),
                   ui::MsgIcon::Warning, ui::MsgButtons::Ok, &tela_);
        // When the figures have moved, the tab is not reloaded here, and nothing counted is
        // printed.
        tela_.btnPesquisarClick();  // what was counted stays in the boxes
        return;
    }
    // The tab reloads in both remaining cases. Since the route is unchanged, the counted boxes
    // keep their values.
    Mostra();
    if (!r.gravado) {
        // When nothing was stored, r.fechamento is the closing already there, and its user and
        // time go into the message.
        ui::MsgBox(QStringLiteral("Atenção"),
                   QStringLiteral("Esta rota já foi fechada por %1 em %2.")
                       .arg(r.fechamento.usuario, Quando(r.fechamento.dataHora)),
                   ui::MsgIcon::Warning, ui::MsgButtons::Ok, &tela_);
        return;
    }
    // Only a closing stored by this click is printed straight away.
    Imprime(r.fechamento);
}

void AbaFechamento::btnReabrirClick()
{
    if (!atual_) return;
    if (Nivel != QLatin1String("1")) {
        ui::MsgBox(QStringLiteral("Atenção"), QStringLiteral("Somente um usuário SUPER pode reabrir a rota."),
                   ui::MsgIcon::Warning, ui::MsgButtons::Ok, &tela_);
        return;
    }
    if (ui::MsgBox(QStringLiteral("Atenção"),
                   QStringLiteral("Deseja reabrir a rota? O fechamento de %1 fica guardado no histórico.")
                       .arg(Quando(atual_->dataHora)),
                   ui::MsgIcon::Question, ui::MsgButtons::YesNo, &tela_) != ui::MsgAnswer::Yes)
        return;
    // The shown closing is copied before ReabreRota, and Mostra reloads atual_ afterwards.
    const Fechamento anterior = *atual_;
    const bool reaberta = ReabreRota(Conexao(), anterior, CODUSUR.toLongLong(), USUARIO, Audita);
    Mostra();
    // ReabreRota returning false ends in this warning, after the tab has already been reloaded.
    if (!reaberta)
        ui::MsgBox(QStringLiteral("Atenção"), QStringLiteral("Esta rota já foi reaberta em outra estação."),
                   ui::MsgIcon::Warning, ui::MsgButtons::Ok, &tela_);
    // counting again starts from what was counted: the boxes still hold it
}

void AbaFechamento::btnImprimirFechamentoClick()
{
    // Prints the closing of the history row selected. If FechamentoPorId finds no closing with
    // that id, nothing is printed.
    if (!qryHistorico.Active() || qryHistorico.IsEmpty()) return;
    // the closing chosen in the history (the current one is on top)
    if (std::optional<Fechamento> f = FechamentoPorId(Conexao(), qryHistorico.FieldByName(QStringLiteral("id")).AsLargeInt()))
        Imprime(*f);
}

void AbaFechamento::Imprime(const Fechamento& f)
{
    // The seller's name is read from the route list when there is a route; otherwise the printout
    // gets an empty name.
    const QString vendedor = tela_.acerto.TemRota()
                                 ? tela_.acerto.qryLista.FieldByName(QStringLiteral("vendedor")).AsString()
                                 : QString();
    ShowReport(ExtratoDoFechamento(f, vendedor, DadosImpressao{USUARIO}));
}
