#include "receivables/calc/contasareceber.h"
#include <QHash>
#include <algorithm>
#include <utility>
#include <vector>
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

// Reads, a row at a time, the lines given with the cards' join and the selection's conditions.
void Le(Connection& connection, const QStringList& inicio, const QString& juncaoDoCartao, const Selecao& s,
        const QStringList& fim, const std::function<void(const ReadRow&)>& linha)
{
    Query q(nullptr, &connection);
    for (const QString& l : inicio) q.SQL.Add(l);
    q.SQL.Add(juncaoDoCartao);
    // a card of no customer (idCliente 0 or a customer gone) does not count
    q.SQL.Add(QStringLiteral("inner join clientes c on c.id = p.idCliente"));
    q.SQL.Add(QStringLiteral("where p.idCliente <> 0"));
    for (const QString& l : s.condicoes) q.SQL.Add(l);
    for (const QString& l : fim) q.SQL.Add(l);
    for (auto it = s.parametros.cbegin(); it != s.parametros.cend(); ++it) q.ParamByName(it.key()).SetValue(it.value());
    q.ForEachRow(linha);
}

struct Somas {
    SomaDeProdutos valor, pago, devolvido;
    bool temPagamento = false;
    bool ultimoDatado = false;
    QDate ultimaData;
    qint64 ultimoId = 0;
    double ultimoResta = 0;  // a NULL counts as 0

    // Later than the latest so far: a later date, then a higher id; no date is older than any date.
    bool MaisRecente(const QDate& data, qint64 id) const
    {
        if (!temPagamento) return true;
        if (data.isValid() != ultimoDatado) return data.isValid();
        if (data.isValid() && data != ultimaData) return data > ultimaData;
        return id > ultimoId;
    }
};

// The figures of cards by card id. A look-up for every row read is most of the computation, so
// ids below kDireto (every card id of an office's database, as ids count up from 1) find their
// figures' position in a table indexed by the id itself; only others go through a hash.
class SomasPorFicha {
public:
    Somas& operator[](qint64 id)
    {
        if (const qsizetype i = Posicao(id); i >= 0) return somas_[size_t(i)];
        const auto nova = qint32(somas_.size());
        if (id >= 0 && id < kDireto) {
            if (id >= qint64(direto_.size())) direto_.resize(size_t(std::max<qint64>(id + 1, 2 * qint64(direto_.size()))), -1);
            direto_[size_t(id)] = nova;
        } else {
            outros_.insert(id, nova);
        }
        return somas_.emplace_back();
    }
    const Somas* Find(qint64 id) const
    {
        const qsizetype i = Posicao(id);
        return i < 0 ? nullptr : &somas_[size_t(i)];
    }
    Somas* Find(qint64 id) { return const_cast<Somas*>(std::as_const(*this).Find(id)); }

private:
    static constexpr qint64 kDireto = qint64(1) << 22;  // a table of at most 16 MB
    qsizetype Posicao(qint64 id) const
    {
        if (id >= 0 && id < kDireto) return id < qint64(direto_.size()) ? direto_[size_t(id)] : -1;
        return outros_.value(id, -1);
    }
    std::vector<qint32> direto_;
    QHash<qint64, qint32> outros_;
    std::vector<Somas> somas_;
};

// The figures of the selected cards.
SomasPorFicha LeSomas(Connection& connection, const Selecao& s)
{
    SomasPorFicha somas;
    const QString porPedido = QStringLiteral("inner join pedidocliente p on p.id = %1.idPedido");
    Le(connection, {QStringLiteral("select e.idPedido, e.qnt, e.preco"), QStringLiteral("from estoqueficha e")},
       porPedido.arg(QLatin1String("e")), s,
       // a line with no price or no quantity adds nothing
       {QStringLiteral("and e.qnt is not null and e.preco is not null")},
       [&somas](const ReadRow& r) { somas[r.Integer(0)].valor.Soma(r.Real(1), r.Real(2)); });
    Le(connection, {QStringLiteral("select t.idPedido, t.id, t.data, t.prestouconta, t.resta"),
                    QStringLiteral("from prestacaoconta t")},
       porPedido.arg(QLatin1String("t")), s, {}, [&somas](const ReadRow& r) {
           Somas* const found = somas.Find(r.Integer(0));
           if (!found) return;  // a card without lines
           Somas& f = *found;
           if (!r.IsNull(3)) f.pago.Soma(r.Real(3));
           const qint64 id = r.Integer(1);
           const QDate data = r.Date(2);
           if (f.MaisRecente(data, id)) {
               f.temPagamento = true;
               f.ultimoDatado = data.isValid();
               f.ultimaData = data;
               f.ultimoId = id;
               f.ultimoResta = r.Real(4);
           }
       });
    Le(connection, {QStringLiteral("select r.idPedido, r.devolveu, e.preco"), QStringLiteral("from recolhimentomercadoria r"),
                    QStringLiteral("inner join estoqueficha e on e.id = r.idProduto")},
       porPedido.arg(QLatin1String("r")), s,
       {QStringLiteral("and r.devolveu is not null and e.preco is not null")}, [&somas](const ReadRow& r) {
           if (Somas* const found = somas.Find(r.Integer(0))) found->devolvido.Soma(r.Real(1), r.Real(2));
       });
    return somas;
}

QString Situacao(const FichaAReceber& f)
{
    if (!f.pendente) return QStringLiteral("QUITADA");
    if (f.diasAtraso == 0) return QStringLiteral("A VENCER");
    if (f.diasAtraso == 1) return QStringLiteral("VENCIDA HÁ 1 DIA");
    return QStringLiteral("VENCIDA HÁ ") + QString::number(f.diasAtraso) + QStringLiteral(" DIAS");
}

// What the customer still owes on the card: the seller's app keeps it in each payment's `resta`;
// before any payment it is the card's value less what came back (never below nothing: goods
// returned are no credit on the customer's other cards). The settlement's 70 % is its valuation of
// an uncollected card for the seller's account, not the customer's debt.
Money EmAberto(const Somas& s)
{
    if (s.temPagamento) return moneyOf(s.ultimoResta);
    const Money resta = (s.valor.Total() - s.devolvido.Total()).toMoney();
    return resta > Money() ? resta : Money();
}

// The card but for its seller's name and its situation (texts LeFichas shares between cards).
FichaAReceber Ficha(const ReadRow& r, const Somas& s, Money emAberto, const QDate& data)
{
    FichaAReceber f;
    f.id = r.Integer(0);
    f.ficha = r.Text(1);
    f.rota = r.Integer(2);
    f.idRef = r.Integer(3);
    f.idCliente = r.Integer(5);
    f.emissao = r.Date(6);
    f.vencimento = r.Date(7);
    f.valor = s.valor.Total().toMoney();
    f.pago = s.pago.Total().toMoney();
    f.devolvido = s.devolvido.Total().toMoney();
    f.emAberto = emAberto;
    f.pendente = f.emAberto > Money();
    // a card without a due date is never late
    f.diasAtraso = f.vencimento.isValid() ? int(std::max<qint64>(0, f.vencimento.daysTo(data))) : 0;
    f.faixa = FaixaDoAtraso(f.diasAtraso);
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

void Cliente(const ReadRow& r, ClienteAReceber& c)
{
    int i = kPrimeiraDoCliente;
    c.idCliente = r.Integer(5);
    for (QString* campo : {&c.nome, &c.apelido, &c.cpf, &c.rua, &c.numero, &c.complemento, &c.bairro, &c.cidade,
                           &c.estado, &c.contato1, &c.contato2, &c.email, &c.obs})
        *campo = r.Text(i++);
    c.idRef = r.Integer(i);
}

// Reads the selected cards (in `ordem`; only the pending ones when `soPendentes`) and their
// figures, in one snapshot.
template <typename Fn>
void LeFichas(Connection& connection, Selecao s, const QString& ordem, const QDate& data, bool soPendentes,
              Fn&& cadaFicha)
{
    ReadInOneSnapshot(connection, [&] {
        const SomasPorFicha somas = LeSomas(connection, s);
        s.condicoes << kExisteLinha;
        const Somas vazia{};
        // the texts many cards repeat, made once and shared
        QHash<qint64, QString> vendedores;
        QHash<int, QString> situacoes;
        Le(connection, kCartoes, kVendedor, s, {ordem}, [&](const ReadRow& r) {
            const Somas* const found = somas.Find(r.Integer(0));
            const Somas& ficha = found ? *found : vazia;
            const Money emAberto = EmAberto(ficha);
            if (soPendentes && emAberto <= Money()) return;
            FichaAReceber f = Ficha(r, ficha, emAberto, data);
            auto vendedor = vendedores.find(f.idRef);
            if (vendedor == vendedores.end()) vendedor = vendedores.insert(f.idRef, r.Text(4));
            f.vendedor = *vendedor;
            const int chave = f.pendente ? f.diasAtraso : -1;
            auto situacao = situacoes.find(chave);
            if (situacao == situacoes.end()) situacao = situacoes.insert(chave, Situacao(f));
            f.situacao = *situacao;
            cadaFicha(r, std::move(f));
        });
    });
}

} // namespace

ContasAReceber CalculaContasAReceber(Connection& connection, const FiltroReceber& filtro)
{
    ContasAReceber contas;
    contas.data = filtro.data;
    LeFichas(connection, SelecaoDoFiltro(filtro), QStringLiteral("order by c.nome, c.id, p.vencimento, p.id"), filtro.data,
             true, [&contas](const ReadRow& r, FichaAReceber&& f) {
                 if (contas.clientes.isEmpty() || contas.clientes.last().idCliente != f.idCliente) {
                     contas.clientes.append(ClienteAReceber());
                     Cliente(r, contas.clientes.last());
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
             [&fichas](const ReadRow&, FichaAReceber&& f) { fichas.append(std::move(f)); });
    return fichas;
}

bool DadosDoCliente(Connection& connection, qint64 idCliente, ClienteAReceber& cliente)
{
    Query q(nullptr, &connection);
    q.SQL.Add(QStringLiteral("select 0, '', 0, 0, '', c.id, null, null,"));
    for (int i = 1; i < kCartoes.size() - 1; ++i) q.SQL.Add(kCartoes[i]);
    q.SQL.Add(QStringLiteral("from clientes c where c.id = :cliente"));
    q.ParamByName(QStringLiteral("cliente")).SetAsInteger(idCliente);
    bool achou = false;
    q.ForEachRow([&](const ReadRow& r) {
        cliente = ClienteAReceber();
        Cliente(r, cliente);
        achou = true;
    });
    return achou;
}
