#include "widgets/limitetexto.h"
#include <algorithm>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>
#include "core/caracteres.h"

namespace {

// The limit as the box's validator, around the validator the box had (which it then owns).
class LimiteCaracteres : public QValidator {
public:
    LimiteCaracteres(int maximo, QValidator* anterior, QObject* parent)
        : QValidator(parent), maximo_(maximo), anterior_(anterior)
    {
        if (anterior_ && anterior_->parent() == parent) anterior_->setParent(this);
    }

    State validate(QString& texto, int& pos) const override
    {
        const State s = anterior_ ? anterior_->validate(texto, pos) : Acceptable;
        if (s == Invalid) return s;
        qsizetype sobra = Caracteres(texto) - maximo_;
        if (sobra <= 0) return s;
        // what was just typed or pasted ends at the cursor: its last characters are what goes
        qsizetype inicio = std::clamp<qsizetype>(pos, 0, texto.size());
        const qsizetype fim = inicio;
        for (; sobra > 0 && inicio > 0; --sobra)
            inicio -= inicio >= 2 && texto[inicio - 1].isLowSurrogate() && texto[inicio - 2].isHighSurrogate() ? 2 : 1;
        texto.remove(inicio, fim - inicio);
        pos = int(inicio);
        if (sobra > 0) {  // a text set whole, longer than the column, keeps its beginning
            texto = CortaEmCaracteres(texto, maximo_);
            pos = std::min(pos, int(texto.size()));
        }
        return s;
    }
    void fixup(QString& texto) const override
    {
        if (anterior_) anterior_->fixup(texto);
    }

    int maximo_;
    QPointer<QValidator> anterior_;
};

} // namespace

int LimiteDeCaracteres(const QLineEdit* caixa)
{
    const auto* limite = dynamic_cast<const LimiteCaracteres*>(caixa->validator());
    return limite ? limite->maximo_ : 0;
}

void LimitaCaracteres(QLineEdit* caixa, int maximo)
{
    auto* atual = dynamic_cast<LimiteCaracteres*>(const_cast<QValidator*>(caixa->validator()));
    if (atual && maximo > 0) {
        atual->maximo_ = maximo;
        return;
    }
    QValidator* anterior = atual ? atual->anterior_.data() : const_cast<QValidator*>(caixa->validator());
    if (atual) {
        if (anterior) anterior->setParent(caixa);
        caixa->setValidator(anterior);
        delete atual;
    }
    if (maximo > 0) caixa->setValidator(new LimiteCaracteres(maximo, anterior, caixa));
}
