#include "frame/openscreen.h"
#include "app/program.h"
#include "frame/screenopeners.h"
#include "registers/tfrmcadcliente.h"
#include "registers/tfrmcadkits.h"
#include "registers/tfrmcadproduto.h"
#include "registers/tfrmcadusuario.h"
#include "registers/tfrmcadveiculo.h"
#include "registers/tfrmmanutencaocadastro.h"
#include "routes/tfrmcadrota.h"
#include "routes/tfrmdetrota.h"
#include "sales/tfrmdespesas.h"
#include "sales/tfrmpedidos.h"

// Filled in as the subsystems' screens land; an empty entry opens an empty screen.
ScreenOpeners ProgramScreens()
{
    ScreenOpeners s;
    s.CadUsuario = [](QWidget* owner) { OpenScreen(frmCadUsuario, owner); };
    s.CadCliente = [](QWidget* owner) { OpenScreen(frmCadCliente, owner); };
    s.CadProduto = [](QWidget* owner) { OpenScreen(frmCadProduto, owner); };
    s.CadVeiculo = [](QWidget* owner) { OpenScreen(frmCadVeiculo, owner); };
    s.CadRota = [](QWidget* owner) {
        OpenScreen(frmCadRota, owner, TfrmCadRota::Abridor([](QWidget* o) { OpenScreen(frmCadKits, o); }));
    };
    s.ManutencaoCadastro = [](QWidget* owner) { OpenScreen(frmManutencaoCadastro, owner); };
    s.Pedidos = [](QWidget* owner) { OpenScreen(frmPedidos, owner); };
    s.Despesas = [](QWidget* owner) {
        OpenScreen(frmDespesas, owner, TfrmDespesas::AbreRota([](QWidget* o, int rota) { OpenScreen(frmDetRota, o, rota); }));
    };
    return s;
}
