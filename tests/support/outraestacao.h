// Another workstation at the same database, for the tests of a route's corrections: it closes the
// route, or it takes the route's lock, waits until this program stands waiting for that lock,
// writes under it and lets it go — so a check made under the lock sees what it wrote, and a check
// made before the lock does not.
#pragma once
#include <QThread>
#include <exception>
#include <functional>
#include <future>
#include <thread>
#include "data/connection.h"
#include "data/correcaodarota.h"
#include "tests/support/testdb.h"

// The route's current closing, made by MARIA GERENTE on 20/09/2026 at 18:30.
inline void FechaRotaEmOutraEstacao(int idRota)
{
    testdb::Exec(QStringLiteral(
                     "insert into fechamentos (idRota, DataHora, idUsuario, Usuario, ComissaoRetida, Comissao, "
                     "DespesasDinheiro, Depositos, EsperadoDinheiro, ConferidoDinheiro, DiferencaDinheiro, EsperadoCartao, "
                     "ConferidoCartao, DiferencaCartao, EsperadoPix, ConferidoPix, DiferencaPix, EsperadoTransferencia, "
                     "ConferidoTransferencia, DiferencaTransferencia, EsperadoDeposito, ConferidoDeposito, DiferencaDeposito, "
                     "Atual) values (?, '2026-09-20 18:30:00', 1, 'MARIA GERENTE', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                     "0, 0, 0, 0, 0, 1)"),
                 {idRota});
}
inline const QString kRotaFechada =
    QStringLiteral("Rota fechada em 20/09/2026 18:30 por MARIA GERENTE. Reabra a rota para corrigir.");

class OutraEstacao {
public:
    // Returns once the other workstation holds the route's lock; `grava` runs on its connection.
    OutraEstacao(int idRota, std::function<void(Connection&)> grava)
    {
        std::promise<void> travada;
        std::future<void> pronta = travada.get_future();
        thread_ = std::thread([this, idRota, grava = std::move(grava), travada = std::move(travada)]() mutable {
            Connection conexao(testdb::Settings());
            try {
                NamedLock trava(conexao, ChaveDaRota(idRota));
                travada.set_value();
                viuEspera_ = AguardaQuemEspera(conexao);
                grava(conexao);
            } catch (...) {
                erro_ = std::current_exception();
                try {
                    travada.set_exception(erro_);
                } catch (const std::future_error&) {
                    // the lock was taken already: the error is reported by Termina
                }
            }
        });
        pronta.get();
    }
    ~OutraEstacao()
    {
        if (thread_.joinable()) thread_.join();
    }
    OutraEstacao(const OutraEstacao&) = delete;
    OutraEstacao& operator=(const OutraEstacao&) = delete;

    // Waits for it to have written and let go; whether it saw this program waiting for the lock.
    bool Termina()
    {
        if (thread_.joinable()) thread_.join();
        if (erro_) std::rethrow_exception(erro_);
        return viuEspera_;
    }

private:
    // Another session of this database waiting for a lock; after a few seconds it writes anyway
    // (a check that never waits has then passed already).
    static bool AguardaQuemEspera(Connection& conexao)
    {
        for (int vez = 0; vez < 100; ++vez) {
            QSqlQuery q = conexao.run(QStringLiteral("select count(*) from information_schema.processlist "
                                                     "where db = database() and state = 'User lock' and id <> connection_id()"),
                                      {});
            if (q.next() && q.value(0).toInt() > 0) return true;
            QThread::msleep(50);
        }
        return false;
    }

    std::thread thread_;
    bool viuEspera_ = false;
    std::exception_ptr erro_;
};
