#include "receivables/calc/contasareceber.h"
#include <QHash>
#include "core/moneysum.h"
#include "data/query.h"
#include "data/transaction.h"

QString NomeDaFaixa(Faixa faixa)
{
    switch (faixa) {
    case Faixa::AVencer: return QStringLiteral("A VENCER");
    case Faixa::De1a30: return QStringLiteral("1 A 30");
    case Faixa::De31a60: return QStringLiteral("31 A 60");
    case Faixa::De61a90: return QStringLiteral("61 A 90");
    case Faixa::MaisDe90: return QStringLiteral("MAIS DE 90");
    }
    return {};
}

Faixa FaixaDoAtraso(int diasAtraso)
{
    if (diasAtraso <= 0) return Faixa::AVencer;
    if (diasAtraso <= 30) return Faixa::De1a30;
    if (diasAtraso <= 60) return Faixa::De31a60;
    if (diasAtraso <= 90) return Faixa::De61a90;
    return Faixa::MaisDe90;
}

namespace {

// The cards read: which ones (a condition on pedidocliente p and clientes c) and their parameters.
struct Selecao {
    QStringList condicoes;
    QVariantHash parametros;
};

Selecao SelecaoDoFiltro(const FiltroReceber& f)
{
    Selecao s;
    if (f.vendedor) {
        s.condicoes << QStringLiteral("and p.idRef = :vendedor");
        s.parametros.insert(QStringLiteral("vendedor"), f.vendedor);
    }
    if (f.rota) {
        s.condicoes << QStringLiteral("and p.rota = :rota");
        s.parametros.insert(QStringLiteral("rota"), f.rota);
    }
    if (!f.cidade.isEmpty()) {
        s.condicoes << QStringLiteral("and c.cidade = :cidade");
        s.parametros.insert(QStringLiteral("cidade"), f.cidade);
    }
    return s;
}

// Opens `q` with the lines given, the cards' join and the selection's conditions.
void Abre(Query& q, const QStringList& inicio, const QString& juncaoDoCartao, const Selecao& s,
          const QStringList& fim = {})
{
    for (const QString& l : inicio) q.SQL.Add(l);
    q.SQL.Add(juncaoDoCartao);
    // a card of no customer (idCliente 0 or a customer gone) does not count
    q.SQL.Add(QStringLiteral("inner join clientes c on c.id = p.idCliente"));
    q.SQL.Add(QStringLiteral("where p.idCliente <> 0"));
    for (const QString& l : s.condicoes) q.SQL.Add(l);
    for (const QString& l : fim) q.SQL.Add(l);
    for (auto it = s.parametros.cbegin(); it != s.parametros.cend(); ++it) q.ParamByName(it.key()).SetValue(it.value());
    q.Open();
}

ExactDecimal Exato(const QVariant& v) { return v.isNull() ? ExactDecimal() : ExactDecimal::fromDouble(v.toDouble()); }

struct Somas {
    ExactDecimal valor, pago, devolvido;
    SomaDeProdutos linhas, devolucoes;  // valor and devolvido, once every row is read
    bool temPagamento = false;
    bool ultimoDatado = false;
    QDate ultimaData;
    qint64 ultimoId = 0;
    QVariant ultimoResta;

    // Later than the latest so far: a later date, then a higher id; no date is older than any date.
    bool MaisRecente(const QDate& data, qint64 id) const
    {
        if (!temPagamento) return true;
        if (data.isValid() != ultimoDatado) return data.isValid();
        if (data.isValid() && data != ultimaData) return data > ultimaData;
        return id > ultimoId;
    }
};

// The figures of the selected cards, by card id.
QHash<qint64, Somas> LeSomas(Connection& connection, const Selecao& s)
{
    QHash<qint64, Somas> somas;
    const QString porPedido = QStringLiteral("inner join pedidocliente p on p.id = %1.idPedido");
    {
        Query q(nullptr, &connection);
        Abre(q, {QStringLiteral("select e.idPedido, e.qnt, e.preco"), QStringLiteral("from estoqueficha e")},
             porPedido.arg(QLatin1String("e")), s,
             // a line with no price or no quantity adds nothing
             {QStringLiteral("and e.qnt is not null and e.preco is not null")});
        for (int r = 0; r < q.RecordCount(); ++r) {
            somas[q.ValueAt(r, 0).toLongLong()].linhas.Soma(q.ValueAt(r, 1).toDouble(), q.ValueAt(r, 2).toDouble());
        }
    }
    {
        Query q(nullptr, &connection);
        Abre(q, {QStringLiteral("select t.idPedido, t.id, t.data, t.prestouconta, t.resta"),
                 QStringLiteral("from prestacaoconta t")},
             porPedido.arg(QLatin1String("t")), s);
        for (int r = 0; r < q.RecordCount(); ++r) {
            const auto found = somas.find(q.ValueAt(r, 0).toLongLong());
            if (found == somas.end()) continue;  // a card without lines
            Somas& f = *found;
            f.pago += Exato(q.ValueAt(r, 3));
            const qint64 id = q.ValueAt(r, 1).toLongLong();
            const QDate data = q.ValueAt(r, 2).toDate();
            if (f.MaisRecente(data, id)) {
                f.temPagamento = true;
                f.ultimoDatado = data.isValid();
                f.ultimaData = data;
                f.ultimoId = id;
                f.ultimoResta = q.ValueAt(r, 4);
            }
        }
    }
    {
        Query q(nullptr, &connection);
        Abre(q, {QStringLiteral("select r.idPedido, r.devolveu, e.preco"), QStringLiteral("from recolhimentomercadoria r"),
                 QStringLiteral("inner join estoqueficha e on e.id = r.idProduto")},
             porPedido.arg(QLatin1String("r")), s,
             {QStringLiteral("and r.devolveu is not null and e.preco is not null")});
        for (int r = 0; r < q.RecordCount(); ++r) {
            const auto found = somas.find(q.ValueAt(r, 0).toLongLong());
            if (found != somas.end()) found->devolucoes.Soma(q.ValueAt(r, 1).toDouble(), q.ValueAt(r, 2).toDouble());
        }
    }
    for (Somas& f : somas) {
        f.valor = f.linhas.Total();
        f.devolvido = f.devolucoes.Total();
    }
    return somas;
}

QString Situacao(const FichaAReceber& f)
{
    if (!f.pendente) return QStringLiteral("QUITADA");
    if (f.diasAtraso == 0) return QStringLiteral("A VENCER");
    if (f.diasAtraso == 1) return QStringLiteral("VENCIDA HÁ 1 DIA");
    return QStringLiteral("VENCIDA HÁ ") + QString::number(f.diasAtraso) + QStringLiteral(" DIAS");
}

// With no payment, the value the settlement gives an uncollected card.
Money EmAberto(const Somas& s)
{
    return s.temPagamento ? Exato(s.ultimoResta).toMoney() : (s.valor * ExactDecimal::fromInteger(7, -1)).toMoney();
}

FichaAReceber Ficha(const Query& q, int r, const Somas& s, Money emAberto, const QDate& data)
{
    FichaAReceber f;
    f.id = q.ValueAt(r, 0).toLongLong();
    f.ficha = q.ValueAt(r, 1).toString();
    f.rota = q.ValueAt(r, 2).toLongLong();
    f.idRef = q.ValueAt(r, 3).toLongLong();
    f.vendedor = q.ValueAt(r, 4).toString();
    f.idCliente = q.ValueAt(r, 5).toLongLong();
    f.emissao = q.ValueAt(r, 6).toDate();
    f.vencimento = q.ValueAt(r, 7).toDate();
    f.valor = s.valor.toMoney();
    f.pago = s.pago.toMoney();
    f.devolvido = s.devolvido.toMoney();
    f.emAberto = emAberto;
    f.pendente = f.emAberto > Money();
    // a card without a due date is never late
    f.diasAtraso = f.vencimento.isValid() ? int(std::max<qint64>(0, f.vencimento.daysTo(data))) : 0;
    f.faixa = FaixaDoAtraso(f.diasAtraso);
    f.situacao = Situacao(f);
    return f;
}

// The card columns read first, then the customer's from `kPrimeiraDoCliente` on.
const QStringList kCartoes = {
    QStringLiteral("select p.id, p.ficha, p.rota, p.idRef, u.nome vendedor, p.idCliente, p.emissao, p.vencimento,"),
    QStringLiteral("c.nome, c.apelido, c.cpf, c.rua, c.numero, c.complemento, c.bairro, c.cidade, c.estado,"),
    QStringLiteral("c.contato1, c.contato2, c.email, c.obs, c.idRef clienteIdRef"),
    QStringLiteral("from pedidocliente p")};
constexpr int kPrimeiraDoCliente = 8;
// the card's seller, when there is one
const QString kVendedor = QStringLiteral("left join usuarios u on u.id = p.idRef");
// a card counts when it has a line
const QString kExisteLinha = QStringLiteral("and exists (select 1 from estoqueficha e where e.idPedido = p.id)");

void Cliente(const DataSet& q, int r, ClienteAReceber& c)
{
    int i = kPrimeiraDoCliente;
    c.idCliente = q.ValueAt(r, 5).toLongLong();
    for (QString* campo : {&c.nome, &c.apelido, &c.cpf, &c.rua, &c.numero, &c.complemento, &c.bairro, &c.cidade,
                           &c.estado, &c.contato1, &c.contato2, &c.email, &c.obs})
        *campo = q.ValueAt(r, i++).toString();
    c.idRef = q.ValueAt(r, i).toLongLong();
}

// Reads the selected cards (in `ordem`; only the pending ones when `soPendentes`) and their
// figures, in one snapshot.
template <typename Fn>
void LeFichas(Connection& connection, Selecao s, const QString& ordem, const QDate& data, bool soPendentes,
              Fn&& cadaFicha)
{
    Transaction leitura(connection);  // every statement sees the same rows
    const QHash<qint64, Somas> somas = LeSomas(connection, s);
    Query q(nullptr, &connection);
    s.condicoes << kExisteLinha;
    Abre(q, kCartoes, kVendedor, s, {ordem});
    const Somas vazia{};
    for (int r = 0; r < q.RecordCount(); ++r) {
        const auto found = somas.constFind(q.ValueAt(r, 0).toLongLong());
        const Somas& ficha = found == somas.constEnd() ? vazia : *found;
        const Money emAberto = EmAberto(ficha);
        if (soPendentes && emAberto <= Money()) continue;
        cadaFicha(q, r, Ficha(q, r, ficha, emAberto, data));
    }
    leitura.Commit();
}

} // namespace

ContasAReceber CalculaContasAReceber(Connection& connection, const FiltroReceber& filtro)
{
    ContasAReceber contas;
    contas.data = filtro.data;
    LeFichas(connection, SelecaoDoFiltro(filtro), QStringLiteral("order by c.nome, c.id, p.vencimento, p.id"), filtro.data,
             true, [&contas](const Query& q, int r, FichaAReceber&& f) {
                 if (contas.clientes.isEmpty() || contas.clientes.last().idCliente != f.idCliente) {
                     contas.clientes.append(ClienteAReceber());
                     Cliente(q, r, contas.clientes.last());
                 }
                 ClienteAReceber& c = contas.clientes.last();
                 const int faixa = int(f.faixa);
                 c.emAberto += f.emAberto;
                 c.faixas[size_t(faixa)] += f.emAberto;
                 contas.faixas[size_t(faixa)] += f.emAberto;
                 contas.total += f.emAberto;
                 c.fichas.append(std::move(f));
             });
    return contas;
}

QVector<FichaAReceber> FichasDoCliente(Connection& connection, qint64 idCliente, const QDate& data)
{
    Selecao s;
    s.condicoes << QStringLiteral("and p.idCliente = :cliente");
    s.parametros.insert(QStringLiteral("cliente"), idCliente);
    QVector<FichaAReceber> fichas;
    LeFichas(connection, s, QStringLiteral("order by p.emissao desc, p.id desc"), data, false,
             [&fichas](const Query&, int, FichaAReceber&& f) { fichas.append(std::move(f)); });
    return fichas;
}

bool DadosDoCliente(Connection& connection, qint64 idCliente, ClienteAReceber& cliente)
{
    Query q(nullptr, &connection);
    q.SQL.Add(QStringLiteral("select 0, '', 0, 0, '', c.id, null, null,"));
    for (int i = 1; i < kCartoes.size() - 1; ++i) q.SQL.Add(kCartoes[i]);
    q.SQL.Add(QStringLiteral("from clientes c where c.id = :cliente"));
    q.ParamByName(QStringLiteral("cliente")).SetAsInteger(idCliente);
    q.Open();
    if (q.IsEmpty()) return false;
    cliente = ClienteAReceber();
    Cliente(q, 0, cliente);
    return true;
}
