/*
 * Builds the table of openers the main window's buttons call. Each one is a lambda that passes the
 * screen's global pointer and the owner widget to OpenScreen, plus whatever openers that screen
 * needs to reach other screens. The customer register always comes with the customer statement.
 * The sales and settlement screens get a copy of that same customer opener, and the settlement
 * screen also gets its new-sale, print and statement openers together in one AberturasPrestacao.
 */
#include "frame/openscreen.h"
#include "app/program.h"
#include "audit/tfrmauditoria.h"
#include "frame/screenopeners.h"
#include "receivables/ui/tfrmcontasareceber.h"
#include "receivables/ui/tfrmextratocliente.h"
#include "registers/tfrmcadcliente.h"
#include "registers/tfrmcadfornecedor.h"
#include "registers/tfrmcadkits.h"
#include "registers/tfrmcadproduto.h"
#include "registers/tfrmcadusuario.h"
#include "registers/tfrmcadveiculo.h"
#include "registers/tfrmmanutencaocadastro.h"
#include "routes/tfrmcadrota.h"
#include "routes/tfrmdetrota.h"
#include "sales/tfrmdespesas.h"
#include "sales/tfrmpedidos.h"
#include "sales/tfrmnovavenda.h"
#include "settlement/ui/imprimerelatorio.h"
#include "settlement/ui/imprimetudo.h"
#include "settlement/ui/tfrmprestacaodecontas.h"

// What the main window's buttons open, and the openers the screens are given to reach each other.
ScreenOpeners ProgramScreens()
{
    ScreenOpeners s;
    s.CadUsuario = [](QWidget* owner) { OpenScreen(frmCadUsuario, owner); };
    // the customer register with its statement, from the main window and from the new sale alike
    s.CadCliente = [](QWidget* owner) { OpenScreen(frmCadCliente, owner, TfrmCadCliente::AbreExtrato(AbreExtratoDoCliente)); };
    s.CadProduto = [](QWidget* owner) { OpenScreen(frmCadProduto, owner); };
    s.CadFornecedor = [](QWidget* owner) { OpenScreen(frmCadFornecedor, owner); };
    s.CadVeiculo = [](QWidget* owner) { OpenScreen(frmCadVeiculo, owner); };
    s.CadRota = [](QWidget* owner) {
        // The route register gets its own opener for the kits register, so it can open it with
        // itself as owner.
        OpenScreen(frmCadRota, owner, TfrmCadRota::Abridor([](QWidget* o) { OpenScreen(frmCadKits, o); }));
    };
    s.ManutencaoCadastro = [](QWidget* owner) { OpenScreen(frmManutencaoCadastro, owner); };
    // Captures s.CadCliente by value, so it must come after that opener is assigned. Moved above
    // it, the copy would be an empty function.
    s.Pedidos = [cadCliente = s.CadCliente](QWidget* owner) {
        OpenScreen(frmPedidos, owner, TfrmPedidos::AbreExtrato(AbreExtratoDoCliente), cadCliente);
    };
    s.ContasAReceber = [](QWidget* owner) { OpenScreen(frmContasAReceber, owner); };
    s.Auditoria = [](QWidget* owner) { OpenScreen(frmAuditoria, owner); };
    s.Despesas = [](QWidget* owner) {
        // The expenses screen opens a route's detail by its route number, given by the caller.
        OpenScreen(frmDespesas, owner,
                   TfrmDespesas::AbreRota([](QWidget* o, int rota) { OpenScreen(frmDetRota, o, rota); }));
    };
    // Like Pedidos, this copies s.CadCliente as it stands at this point, for the new sale opened
    // from the settlement.
    s.PrestacaoDeContas = [cadCliente = s.CadCliente](QWidget* owner) {
        AberturasPrestacao aberturas;
        aberturas.NovaVenda = [cadCliente](QWidget* o, int rota, int idPedido, std::function<void()> pesquisarDeNovo) {
            // The order id is widened to qint64 to match what the new-sale screen takes. The
            // re-search callback is moved into it, so that screen can refresh the settlement list.
            OpenScreen(frmNovaVenda, o, rota, qint64(idPedido), std::move(pesquisarDeNovo), cadCliente);
        };
        aberturas.Imprimir = ImprimeRelatorio;
        aberturas.ImprimirTudo = ImprimeTudo;
        aberturas.ExtratoDaFicha = AbreExtratoDaFicha;
        OpenScreen(frmPrestacaoDeContas, owner, std::move(aberturas));
    };
    // The table is returned by value, with every lambda holding its own copies of the openers it
    // captured.
    return s;
}
