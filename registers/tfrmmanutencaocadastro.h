#pragma once
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include "frame/tfrmmodelo.h"

// Rewrites the customers' names and addresses, or the municipalities' names, without accents and
// in upper case, one statement per row, showing the progress as it goes.
class TfrmManutencaoCadastro : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmManutencaoCadastro(QWidget* owner);

    QToolButton* AdvGlowButton1;   // CLIENTES
    QToolButton* AdvGlowButton2;   // CIDADES
    QProgressBar* Gauge1;
    QLabel* Label1;

    void AdvGlowButton1Click();
    void AdvGlowButton2Click();
    void btnSairClick() override;
    bool Rodando() const { return rodando_; }

signals:
    // After each row is written: its position and the number of rows.
    void Progresso(int posicao, int total);

private:
    // One pass over the table: each row's columns written back in their normalised form, where
    // they still hold what was read (rows changed meanwhile are counted and left alone).
    void Normaliza(const QString& tabela, const QStringList& colunas);
    bool Existe(const QString& tabela, const QString& id);
    bool rodando_ = false;
};

// The normalised form of a text: accents out (an apostrophe becomes a blank), a to z upper case.
QString TextoNormalizado(const QString& texto);

extern TfrmManutencaoCadastro* frmManutencaoCadastro;
