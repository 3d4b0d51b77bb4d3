/*
 * Builds the statement screen for one customer id and a reference date. Carrega reads the customer
 * and its cards through the receivables calc; MostraCliente fills the header, and PreencheFichas
 * refills the in-memory card list and the totals. Moving across the cards fires
 * dsFichasDataChange, which reopens the items, payments and returns queries on the current card's
 * id; it skips the reopen while the card is the same one. Changing the date reloads everything and
 * keeps the same card selected, and printing reloads first and warns when the cards changed. The
 * two Abre functions open the screen from a customer or from a card.
 */
#include "receivables/ui/tfrmextratocliente.h"
#include <QGridLayout>
#include <algorithm>
#include <QSplitter>
#include <QVBoxLayout>
#include "data/controlsfrozen.h"
#include "data/refusal.h"
#include "frame/openscreen.h"
#include "frame/screenparts.h"
#include "receivables/reports/agrupamento.h"
#include "receivables/reports/relatoriosreceber.h"
#include "receivables/ui/partesreceber.h"
#include "widgets/errorboundary.h"
#include "widgets/seams.h"

TfrmExtratoCliente* frmExtratoCliente = nullptr;

using namespace receber;

namespace {

QLabel* Dado(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    // The text can be selected and copied with the mouse, but not edited.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setStyleSheet(QStringLiteral("color: navy;"));
    return l;
}

// A part under the cards: its bar over its grid.
QWidget* Parte(const QString& titulo, DBGrid* grade)
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    l->addWidget(Faixa(titulo, w));
    l->addWidget(grade, 1);
    return w;
}


// Whether two readings show the same cards with the same figures.
bool MesmasFichas(const QVector<FichaAReceber>& a, const QVector<FichaAReceber>& b)
{
    // Compares, card by card in the same order, the id, the four money figures and situacao; lists
    // of different length are never equal. Dates, route and seller are not compared.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const FichaAReceber& x, const FichaAReceber& y) {
        return x.id == y.id && x.valor == y.valor && x.pago == y.pago && x.devolvido == y.devolvido &&
               x.emAberto == y.emAberto && x.situacao == y.situacao;
    });
}

} // namespace

TfrmExtratoCliente::TfrmExtratoCliente(QWidget* owner, qint64 idCliente_, const QDate& data)
    : TfrmModelo(owner), idCliente(idCliente_)
{
    setObjectName(QStringLiteral("frmExtratoCliente"));
    setWindowTitle(QStringLiteral("EXTRATO DO CLIENTE"));
    resize(1280, 700);

    // top bar
    btnImprimir = BotaoFigura(Panel1, QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"),
                              QStringLiteral("imprimir"), 90);
    dtPosicao = new DateEdit(Panel1);
    dtPosicao->setObjectName(QStringLiteral("dtPosicao"));
    // Starts on the date the opener passed.
    dtPosicao->setDate(data);
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(4, 4, 4, 4);
    bar->setSpacing(8);
    bar->addWidget(btnImprimir);
    bar->addWidget(Rotulo(QStringLiteral("POSIÇÃO EM"), Panel1));
    bar->addWidget(dtPosicao);
    bar->addStretch();
    bar->addWidget(BotaoSair(Panel1));

    QWidget* p = Panel2;
    auto* cabecalho = new QFrame(p);
    cabecalho->setFrameShape(QFrame::StyledPanel);
    // The header labels must exist before Carrega, because MostraCliente writes into them.
    MontaCabecalho(cabecalho);

    // the cards, as the receivables computation gives them
    memFichas = new MemTable(this);
    memFichas->setObjectName(QStringLiteral("memFichas"));
    memFichas->AddField(QStringLiteral("id"), FieldKind::LargeInt);
    memFichas->AddField(QStringLiteral("emissao"), FieldKind::Date);
    memFichas->AddField(QStringLiteral("vencimento"), FieldKind::Date);
    memFichas->AddField(QStringLiteral("rota"), FieldKind::LargeInt);
    memFichas->AddField(QStringLiteral("vendedor"), FieldKind::String, 250);
    memFichas->AddField(QStringLiteral("ficha"), FieldKind::String, 100);
    for (const char* c : {"valor", "pago", "devolvido", "emAberto"}) memFichas->AddField(QString::fromLatin1(c), FieldKind::Float);
    memFichas->AddField(QStringLiteral("situacao"), FieldKind::String, 40);
    FormatoDinheiro(*memFichas, {"valor", "pago", "devolvido", "emAberto"});
    dsFichas = new DataSource(memFichas, this);
    DBGrid1 = Grade(QStringLiteral("DBGrid1"), dsFichas,
                    {{"emissao", "EMISSÃO", 80}, {"vencimento", "VENCIMENTO", 80}, {"rota", "ROTA", 50},
                     {"vendedor", "VENDEDOR", 170}, {"ficha", "FICHA", 60}, {"valor", "VALOR", 90},
                     {"pago", "PAGO", 90}, {"devolvido", "DEVOLVIDO", 90}, {"emAberto", "EM ABERTO", 90},
                     {"situacao", "SITUAÇÃO", 150}});

    // the selected card's items, payments and returns
    qryItens = Consulta(this, QStringLiteral("qryItens"),
                        {"select estoqueficha.id, estoqueficha.idProduto, produtos.nome, estoqueficha.preco,",
                         "estoqueficha.qnt, estoqueficha.preco*estoqueficha.qnt subtotal",
                         "from estoqueficha",
                         "left join produtos on produtos.id = estoqueficha.idProduto",
                         "where estoqueficha.idPedido = :idPedido",
                         "order by estoqueficha.id"});
    // All three detail queries take :idPedido, which dsFichasDataChange sets to the current card's
    // id.
    FormatoDinheiro(*qryItens, {"preco", "subtotal"});
    // Quantities drop zero decimals: 2 shows as "2" and 1.5 as "1.5".
    qryItens->SetDisplayFormat(QStringLiteral("qnt"), QStringLiteral("0.##"));
    dsItens = new DataSource(qryItens, this);
    DBGrid2 = Grade(QStringLiteral("DBGrid2"), dsItens,
                    {{"idProduto", "PRODUTO", 50}, {"nome", "DESCRIÇÃO", 130}, {"preco", "PREÇO", 60},
                     {"qnt", "QTDE", 40}, {"subtotal", "SUB-TOTAL", 70}});
    // oldest first: the last row is the latest payment, whose RESTA is what the card still owes
    qryPagamentos = Consulta(this, QStringLiteral("qryPagamentos"),
                             {"select prestacaoconta.id, prestacaoconta.data, prestacaoconta.idRotaCobranca,",
                              "CASE prestacaoconta.codForma WHEN 0 THEN 'DINHEIRO' WHEN 1 THEN 'CARTÃO' WHEN 2 THEN 'PIX'",
                              "WHEN 3 THEN 'TRANFERÊNCIA' WHEN 4 THEN 'DEPÓSITO' ELSE '' END forma,",
                              "CASE prestacaoconta.repasse WHEN 'N' THEN 'COBRANÇA' WHEN 'S' THEN 'REPASSE'",
                              "WHEN 'A' THEN 'A VISTA' ELSE '' END tipo,",
                              "prestacaoconta.prestouconta, prestacaoconta.resta, prestacaoconta.comissao",
                              "from prestacaoconta",
                              "where prestacaoconta.idPedido = :idPedido",
                              "order by prestacaoconta.data is not null, prestacaoconta.data, prestacaoconta.id"});
    // The comissao field is shown under the title DESCONTO.
    FormatoDinheiro(*qryPagamentos, {"prestouconta", "resta", "comissao"});
    dsPagamentos = new DataSource(qryPagamentos, this);
    DBGrid3 = Grade(QStringLiteral("DBGrid3"), dsPagamentos,
                    {{"data", "DATA", 70}, {"idRotaCobranca", "ROTA", 40}, {"forma", "FORMA", 85},
                     {"tipo", "TIPO", 70}, {"prestouconta", "PAGOU", 62}, {"resta", "RESTA", 62},
                     {"comissao", "DESCONTO", 62}});
    // The returned item is found through its card item line (estoqueficha.id), which gives the
    // price and, through it, the product name; rows where devolveu is zero are left out.
    qryDevolucoes = Consulta(this, QStringLiteral("qryDevolucoes"),
                             {"select recolhimentomercadoria.id, recolhimentomercadoria.data,",
                              "recolhimentomercadoria.idRotaCobranca, estoqueficha.idProduto, produtos.nome,",
                              "recolhimentomercadoria.devolveu, estoqueficha.preco,",
                              "recolhimentomercadoria.devolveu*estoqueficha.preco valor",
                              "from recolhimentomercadoria",
                              "left join estoqueficha on estoqueficha.id = recolhimentomercadoria.idProduto",
                              "left join produtos on produtos.id = estoqueficha.idProduto",
                              "where recolhimentomercadoria.idPedido = :idPedido",
                              "and recolhimentomercadoria.devolveu <> 0",
                              "order by recolhimentomercadoria.id"});
    FormatoDinheiro(*qryDevolucoes, {"preco", "valor"});
    // The returned quantity uses the same "0.##" format as the item quantities.
    qryDevolucoes->SetDisplayFormat(QStringLiteral("devolveu"), QStringLiteral("0.##"));
    dsDevolucoes = new DataSource(qryDevolucoes, this);
    DBGrid4 = Grade(QStringLiteral("DBGrid4"), dsDevolucoes,
                    {{"data", "DATA", 70}, {"idRotaCobranca", "ROTA", 40}, {"nome", "PRODUTO", 110},
                     {"devolveu", "DEVOLVEU", 60}, {"preco", "PREÇO", 60}, {"valor", "VALOR", 62}});

    // totals
    auto* totais = new QHBoxLayout;
    // The stretch pushes the three totals to the right edge.
    totais->addStretch();
    totais->addWidget(Quadro(QStringLiteral("VALOR"), lblValor, QStringLiteral("lblValor"), p));
    totais->addWidget(Quadro(QStringLiteral("PAGO"), lblPago, QStringLiteral("lblPago"), p));
    totais->addWidget(Quadro(QStringLiteral("EM ABERTO"), lblEmAberto, QStringLiteral("lblEmAberto"), p));

    auto* detalhes = new QSplitter(Qt::Horizontal);
    detalhes->setObjectName(QStringLiteral("splDetalhes"));
    detalhes->setChildrenCollapsible(false);
    detalhes->addWidget(Parte(QStringLiteral("ITENS DA FICHA"), DBGrid2));
    detalhes->addWidget(Parte(QStringLiteral("PAGAMENTOS"), DBGrid3));
    detalhes->addWidget(Parte(QStringLiteral("DEVOLUÇÕES"), DBGrid4));
    detalhes->setSizes({350, 480, 420});  // as their columns need
    auto* divisao = new QSplitter(Qt::Vertical, p);
    divisao->setObjectName(QStringLiteral("splFichas"));
    divisao->setChildrenCollapsible(false);
    divisao->addWidget(Parte(QStringLiteral("FICHAS"), DBGrid1));
    divisao->addWidget(detalhes);
    // The card list gets three parts of the height for every two given to the details.
    divisao->setStretchFactor(0, 3);
    divisao->setStretchFactor(1, 2);

    auto* corpo = new QVBoxLayout(p);
    corpo->setContentsMargins(6, 6, 6, 6);
    corpo->setSpacing(4);
    corpo->addWidget(cabecalho);
    corpo->addWidget(divisao, 1);
    corpo->addLayout(totais);

    ui::OnClick(btnImprimir, this, [this] { btnImprimirClick(); });
    // Any change of the current card row drives the detail queries.
    ui::ConnectGuarded(dsFichas, &DataSource::DataChange, this, [this] { dsFichasDataChange(); });
    // A new date reloads the customer and the cards; Carrega can throw Refusal here as well.
    ui::ConnectGuarded(dtPosicao, &QDateEdit::dateChanged, this, [this] { Carrega(); });

    Carrega();  // an error here reaches the opener, which shows it and disposes of the screen
    DBGrid1->setFocus();
}

void TfrmExtratoCliente::MontaCabecalho(QWidget* p)
{
    lblCliente = Dado(p, QStringLiteral("lblCliente"));
    // The customer's name is bold and 1.2 times the base size.
    QFont f = lblCliente->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    lblCliente->setFont(f);
    lblCPF = Dado(p, QStringLiteral("lblCPF"));
    lblApelido = Dado(p, QStringLiteral("lblApelido"));
    lblEndereco = Dado(p, QStringLiteral("lblEndereco"));
    lblBairro = Dado(p, QStringLiteral("lblBairro"));
    lblCidade = Dado(p, QStringLiteral("lblCidade"));
    lblTelefones = Dado(p, QStringLiteral("lblTelefones"));
    lblEmail = Dado(p, QStringLiteral("lblEmail"));
    lblVendedor = Dado(p, QStringLiteral("lblVendedor"));

    auto* g = new QGridLayout(p);
    g->setContentsMargins(6, 4, 6, 4);
    g->setHorizontalSpacing(12);
    g->setVerticalSpacing(2);
    // Each logical column col takes grid columns 2*col (caption, right-aligned) and 2*col+1
    // (value). A value spanning span columns covers 2*span-1 grid columns. For example, CLIENTE at
    // col 0 with span 2 puts its caption in column 0 and its value across columns 1 to 3.
    const auto poe = [g, p](const QString& caption, QLabel* valor, int lin, int col, int span = 1) {
        auto* rotulo = Rotulo(caption, p);
        // The caption is made the buddy of its value label.
        rotulo->setBuddy(valor);
        g->addWidget(rotulo, lin, col * 2, Qt::AlignRight);
        g->addWidget(valor, lin, col * 2 + 1, 1, span * 2 - 1);
    };
    poe(QStringLiteral("CLIENTE"), lblCliente, 0, 0, 2);
    poe(QStringLiteral("CPF"), lblCPF, 0, 2);
    poe(QStringLiteral("CONHECIDO POR"), lblApelido, 1, 0);
    poe(QStringLiteral("VENDEDOR"), lblVendedor, 1, 1);
    poe(QStringLiteral("E-MAIL"), lblEmail, 1, 2);
    poe(QStringLiteral("ENDEREÇO"), lblEndereco, 2, 0);
    poe(QStringLiteral("BAIRRO"), lblBairro, 2, 1);
    poe(QStringLiteral("CIDADE"), lblCidade, 2, 2);
    poe(QStringLiteral("TELEFONES"), lblTelefones, 3, 0, 2);
    // Only the value columns 1, 3 and 5 stretch; the captions keep their natural width.
    for (int c = 1; c < 6; c += 2) g->setColumnStretch(c, 1);
}

void TfrmExtratoCliente::Carrega()
{
    Connection& conexao = qryEu->GetConnection();
    ClienteAReceber lido;
    // An unknown customer throws Refusal before anything on screen changes.
    if (!DadosDoCliente(conexao, idCliente, lido))
        throw Refusal(QStringLiteral("Cliente %1 não cadastrado.").arg(idCliente));
    fichas = FichasDoCliente(conexao, idCliente, dtPosicao->date());
    // The customer is read into a local and stored only after both reads return, so a failing read
    // leaves cliente as it was.
    cliente = lido;
    MostraCliente();
    PreencheFichas();
}

void TfrmExtratoCliente::MostraCliente()
{
    lblCliente->setText(QStringLiteral("%1 - %2").arg(cliente.idCliente).arg(cliente.nome));
    lblCPF->setText(cliente.cpf);
    lblApelido->setText(cliente.apelido);
    lblEndereco->setText(Endereco(cliente));
    lblBairro->setText(cliente.bairro);
    lblCidade->setText(CidadeUF(cliente));
    lblTelefones->setText(Telefones(cliente));
    lblEmail->setText(cliente.email);
    // the customer's own seller, by name
    qryEu->Close();
    qryEu->SQL.Clear();
    qryEu->SQL.Add(QStringLiteral("select nome from usuarios where id = :id"));
    qryEu->ParamByName(QStringLiteral("id")).SetAsInteger(cliente.idRef);
    qryEu->Open();
    // When no user has the customer's idRef, the label shows "<<NENHUM>>".
    lblVendedor->setText(qryEu->IsEmpty() ? QStringLiteral("<<NENHUM>>") : qryEu->FieldByName(QStringLiteral("nome")).AsString());
    qryEu->Close();
}

void TfrmExtratoCliente::PreencheFichas()
{
    // Remembers the current card's id before the refill; the value is 0 when the list is closed or
    // empty.
    const qint64 atual = memFichas->Active() && !memFichas->IsEmpty()
                             ? memFichas->FieldByName(QStringLiteral("id")).AsLargeInt() : 0;
    {
        ControlsFrozen congela(*memFichas);
        memFichas->Open();
        memFichas->EmptyDataSet();
        for (const FichaAReceber& f : fichas) {
            memFichas->Append();
            // Null values are skipped, so those fields stay empty on the row.
            const auto poe = [this](const char* campo, const QVariant& v) {
                if (!v.isNull()) memFichas->FieldByName(QString::fromLatin1(campo)).SetValue(v);
            };
            poe("id", f.id);
            poe("emissao", f.emissao);
            poe("vencimento", f.vencimento);
            poe("rota", f.rota);
            poe("vendedor", f.vendedor);
            poe("ficha", f.ficha);
            poe("valor", f.valor.toDouble());
            poe("pago", f.pago.toDouble());
            poe("devolvido", f.devolvido.toDouble());
            poe("emAberto", f.emAberto.toDouble());
            poe("situacao", f.situacao);
            memFichas->Post();
        }
        // the card looked at stays selected when the date changes
        if (!atual || !memFichas->Locate(QStringLiteral("id"), atual)) memFichas->First();
    }
    const TotaisDoExtrato t = Totais(fichas);
    MostraValor(lblValor, t.valor);
    MostraValor(lblPago, t.pago);
    MostraValor(lblEmAberto, t.emAberto);
    // Setting -1 makes the call below reopen the details even when the same card is still current,
    // since its payments or returns may have changed; -1 also differs from the 0 used for an empty
    // list.
    fichaMostrada_ = -1;
    dsFichasDataChange();
}

void TfrmExtratoCliente::dsFichasDataChange()
{
    const qint64 id = memFichas->Active() && !memFichas->IsEmpty()
                          ? memFichas->FieldByName(QStringLiteral("id")).AsLargeInt() : 0;
    // Skips the reopen while the cursor stays on the same card.
    if (id == fichaMostrada_) return;
    fichaMostrada_ = id;
    for (Query* q : {qryItens, qryPagamentos, qryDevolucoes}) {
        q->Close();
        // With no card (id 0), the queries stay closed and the detail grids show nothing.
        if (!id) continue;
        q->ParamByName(QStringLiteral("idPedido")).SetAsInteger(id);
        q->Open();
    }
}

void TfrmExtratoCliente::btnImprimirClick()
{
    // the pages come from a fresh reading, which the screen then shows too
    const QVector<FichaAReceber> vistas = fichas;
    // If Carrega throws, nothing is printed.
    Carrega();
    if (!MesmasFichas(vistas, fichas))
        ui::MsgBox(QStringLiteral("Atenção"),
                   QStringLiteral("As fichas do cliente mudaram desde a última leitura. O extrato foi lido de novo."),
                   ui::MsgIcon::Information, ui::MsgButtons::Ok, this);
    // The pages use the reloaded customer and cards and the date widget's current value.
    MostraRelatorio(ExtratoDoCliente(cliente, fichas, dtPosicao->date(), AssinaturaAtual()));
}

void AbreExtratoDoCliente(QWidget* owner, qint64 idCliente)
{
    OpenScreen(frmExtratoCliente, owner, idCliente);
}

void AbreExtratoDaFicha(QWidget* owner, qint64 idPedido)
{
    // The lambda captures owner and idPedido by reference; it runs inside this call, so they stay
    // valid.
    ui::Guard(owner, [&] {
        Query q;
        q.SQL.Add(QStringLiteral("select idCliente from pedidocliente where id = :id"));
        q.ParamByName(QStringLiteral("id")).SetAsInteger(idPedido);
        q.Open();
        // A missing card gives 0, so it falls into the same refusal as a card with no customer.
        const qint64 idCliente = q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("idCliente")).AsLargeInt();
        if (idCliente <= 0) throw Refusal(QStringLiteral("A ficha não tem cliente cadastrado."));
        AbreExtratoDoCliente(owner, idCliente);
    });
}
