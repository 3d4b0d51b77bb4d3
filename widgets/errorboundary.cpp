#include "widgets/errorboundary.h"
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>
#include <exception>
#include "data/datamodule.h"
#include "data/dberror.h"
#include "data/errorlog.h"
#include "data/guardedwrite.h"
#include "data/refusal.h"
#include "widgets/fieldlink.h"
#include "widgets/seams.h"

namespace ui {

void ShowError(QWidget* screen, const QString& message, const QString& details)
{
    MsgBox(MsgRequest{kErrorTitle, message, MsgIcon::Error, MsgButtons::Ok, screen, details});
}

QString ScreenName(QWidget* screen)
{
    QWidget* w = screen ? screen->window() : nullptr;
    if (!w) return QStringLiteral("(sem tela)");
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    return w->objectName().isEmpty() ? cls : QStringLiteral("%1 (%2)").arg(w->objectName(), cls);
}

QString MensagemGravacaoConferida(const CheckedWrite& gravacao)
{
    return QStringLiteral("Conferida no servidor a gravação que não pôde ser confirmada (%1). %2")
        .arg(gravacao.what, OutcomeMessage(gravacao.outcome));
}

namespace {
// What the connection found, once it was back, about writes it could not confirm: told after the
// handler that reconnected, unless the screen that made the write told it already.
void ContaGravacoesConferidas(QWidget* screen)
{
    if (!DataModule1) return;
    for (const CheckedWrite& c : DataModule1->UniConnection1.takeChecked())
        MsgBox(QStringLiteral("Atenção"), MensagemGravacaoConferida(c), MsgIcon::Warning, MsgButtons::Ok, screen);
}

// Handlers run one inside another (a signal a handler caused) are one action of the user: a server
// that is gone is told once for it, not once per handler that tried to reach it.
int g_profundidade = 0;
bool g_quedaDita = false;

// The server's own text and the statement, under "Detalhes".
QString Detalhes(const DbError& e)
{
    if (e.serverText().isEmpty()) return e.statement();
    if (e.statement().isEmpty()) return e.serverText();
    return e.serverText() + QStringLiteral("\n\n") + e.statement();
}

bool Run(QWidget* screen, const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const JaFeita& e) {
        MsgRequest pergunta{.title = QStringLiteral("Atenção"),
                            .text = e.message() + QStringLiteral(" Gravar de novo como um novo lançamento?"),
                            .icon = MsgIcon::Question, .buttons = MsgButtons::YesNo, .parent = screen,
                            .defaultNo = true};
        if (MsgBox(pergunta) != MsgAnswer::Yes) return false;
        guarded::EsqueceChave(e.chave());
        return Run(screen, fn);
    } catch (const Refusal& e) {
        MsgBox(QStringLiteral("Atenção"), e.message(), MsgIcon::Warning, MsgButtons::Ok, screen);
    } catch (const DbError& e) {
        LogDbError(e, ScreenName(screen));
        const bool queda = e.connectionLost() && !e.outcomeUnknown();
        if (queda && g_quedaDita) return false;
        g_quedaDita = g_quedaDita || queda;
        ShowError(screen, e.message(), Detalhes(e));
    } catch (const std::exception& e) {
        ShowError(screen, QString::fromUtf8(e.what()));  // the program's own texts are UTF-8
    } catch (...) {
        ShowError(screen, QStringLiteral("Erro desconhecido"));
    }
    return false;
}
} // namespace

QString ScreenAction(const QWidget* screen, const QObject* control)
{
    QStringList partes{control ? control->objectName() + QLatin1Char('@') +
                                     QString::number(reinterpret_cast<quintptr>(control), 16)
                               : QString()};
    if (!screen) return partes.first();
    for (const QWidget* w : screen->findChildren<QWidget*>()) {
        QString valor;
        // a box showing a field: the field's value, not its text (formatted anew once it is shown)
        if (const FieldLink* link = w->findChild<FieldLink*>(QString(), Qt::FindDirectChildrenOnly)) {
            const DataSet* dados = link->GetDataSet();
            const Field* campo = dados && dados->Active() && !dados->IsEmpty() ? link->GetField() : nullptr;
            valor = campo ? campo->Value().toString() : QString();
        } else if (const auto* e = qobject_cast<const QLineEdit*>(w)) valor = e->text();
        else if (const auto* c = qobject_cast<const QComboBox*>(w)) valor = c->currentText();
        else if (const auto* n = qobject_cast<const QAbstractSpinBox*>(w)) valor = n->text();
        else if (const auto* t = qobject_cast<const QPlainTextEdit*>(w)) valor = t->toPlainText();
        else if (const auto* t = qobject_cast<const QTextEdit*>(w)) valor = t->toPlainText();
        else if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable())
            valor = b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        else continue;
        partes << w->objectName() + QLatin1Char('=') + valor;
    }
    return partes.join(QChar(0x1e));
}

bool Guard(QWidget* screen, const std::function<void()>& fn, const QObject* control)
{
    ++g_profundidade;
    const guarded::Acao acao(screen, [tela = QPointer<QWidget>(screen), controle = QPointer<const QObject>(control)] {
        return ScreenAction(tela.data(), controle.data());
    });
    const bool ok = Run(screen, fn);
    if (--g_profundidade == 0) g_quedaDita = false;
    ContaGravacoesConferidas(screen);
    return ok;
}

} // namespace ui
