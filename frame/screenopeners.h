#pragma once
#include <QWidget>
#include <functional>

// What the main window's buttons open. main() fills it with the subsystems' screens, so the frame
// knows none of them; a button whose entry is empty opens an empty screen with the caption.
struct ScreenOpeners {
    using Opener = std::function<void(QWidget* owner)>;
    Opener CadUsuario, CadCliente, CadProduto, CadVeiculo, CadRota, Pedidos, Despesas, PrestacaoDeContas,
        ManutencaoCadastro;
    Opener Auditoria;
    Opener CadFornecedor;
    Opener ContasAReceber;
};
