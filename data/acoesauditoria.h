#pragma once
#include <QString>
#include <QStringList>
#include "data/connection.h"

// The kinds of office change the audit trail records, each named once. The AUDITORIA screen's
// filter lists them.
namespace acao {
extern const QString FichaIncluida;            // a sale card created at the office
extern const QString FichaAbertaParaCorrecao;  // a card opened in the new-sale screen to be corrected
extern const QString FichaAlterada;            // its customer, number or due date saved
extern const QString FichaExcluida;            // a card deleted with its lines
extern const QString ItemIncluido;             // a card line added
extern const QString ItemAlterado;             // a card line's quantity grown
extern const QString ItemExcluido;             // a card line deleted
extern const QString DuplicadoRetirado;        // a repeated card line removed
extern const QString DevolucaoExcluida;        // a returned item deleted
extern const QString DespesaIncluida;
extern const QString DespesaExcluida;
extern const QString KitCarregado;             // a kit loaded onto a route
extern const QString KitRetirado;              // a kit taken off a route
extern const QString EstoqueIncluido;          // a product added by hand to a route's stock
extern const QString EstoqueExcluido;          // a route stock row deleted
extern const QString RotaFechada;              // a route's closing stored
extern const QString RotaReaberta;             // a closing set aside so the route can be closed again
}  // namespace acao

// Every kind above, in that order.
const QStringList& AcoesAuditoria();

// "CAMPO=valor; ..." of row `id` of `tabela` as it is stored now, "" when there is none: what a
// change found or left, read inside its transaction. Table and fields are the program's own names.
QString ResumoGravado(Connection& connection, const QString& tabela, qint64 id, const QStringList& campos);
