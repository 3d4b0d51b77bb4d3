/*
 * Sends a report kind to its builder; only RelacaoDeFichas receives the progress callback.
 */
#include "settlement/reports/relatorios.h"

Impressao Imprime(Relatorio qual, Acerto& acerto, const DadosImpressao& dados,
                  const std::function<void(int feitas, int total)>& progresso)
{
    switch (qual) {
    case Relatorio::RelacaoDeFichas: return RelacaoDeFichas(acerto, dados, progresso);
    case Relatorio::Ficha: return Ficha(acerto, dados);
    case Relatorio::Despesas: return Despesas(acerto, dados);
    case Relatorio::PrestacaoDeContas: return PrestacaoDeContas(acerto, dados);
    case Relatorio::Cobrancas: return Cobrancas(acerto, dados);
    }
    // A value outside the enum gives an empty Impressao, which shows nothing.
    return {};
}
