#include "frame/openscreen.h"
#include "app/program.h"
#include "frame/screenopeners.h"
#include "registers/tfrmcadcliente.h"
#include "registers/tfrmcadproduto.h"
#include "registers/tfrmcadusuario.h"
#include "registers/tfrmcadveiculo.h"
#include "registers/tfrmmanutencaocadastro.h"
#include "settlement/ui/tfrmprestacaodecontas.h"

// Filled in as the subsystems' screens land; an empty entry opens an empty screen.
ScreenOpeners ProgramScreens()
{
    ScreenOpeners s;
    s.CadUsuario = [](QWidget* owner) { OpenScreen(frmCadUsuario, owner); };
    s.CadCliente = [](QWidget* owner) { OpenScreen(frmCadCliente, owner); };
    s.CadProduto = [](QWidget* owner) { OpenScreen(frmCadProduto, owner); };
    s.CadVeiculo = [](QWidget* owner) { OpenScreen(frmCadVeiculo, owner); };
    s.ManutencaoCadastro = [](QWidget* owner) { OpenScreen(frmManutencaoCadastro, owner); };
    s.PrestacaoDeContas = [](QWidget* owner) { OpenScreen(frmPrestacaoDeContas, owner, AberturasPrestacao{}); };
    return s;
}
