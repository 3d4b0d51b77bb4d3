#pragma once
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include "data/dberror.h"
#include "data/settings.h"
#include "frame/tfrmmodelo.h"

// "Conexão com o banco de dados": where this workstation's database is, tested and written to the
// user's settings file. A value given by an environment variable wins over the file: its box shows
// it and cannot be changed. A saved password is never shown again: its box stays empty, and empty
// on Salvar keeps the saved one.
class TfrmConexao : public TfrmModelo {
    Q_OBJECT
public:
    // `motivo` says why the screen is shown (nothing configured, the server not reached...).
    explicit TfrmConexao(QWidget* owner, const QString& motivo = {});

    QLabel* lblMotivo;
    QLineEdit* edtServidor;
    QSpinBox* edtPorta;
    QLineEdit* edtBanco;
    QLineEdit* edtUsuario;
    QLineEdit* edtSenha;
    QComboBox* cbTls;        // desligado / exigido / verificar certificado
    QLineEdit* edtAutoridade;
    QToolButton* btnAutoridade;
    QLabel* lblAmbiente;     // which values come from the environment
    QLabel* lblResultado;    // what Testar or Salvar found
    QToolButton *btnTestar, *btnSalvar;

    void btnTestarClick();
    void btnSalvarClick();
    // The settings as the boxes give them, the environment's winning and the saved password kept.
    DbSettings Settings() const;

private:
    bool Completo();
    void Resultado(const QString& texto, bool ok);
    DbSettings arquivo_;     // the file's own values
    QStringList ambiente_;   // keys the environment gives
};

extern TfrmConexao* frmConexao;

// The error of a connection attempt in the office's words, the server's own text after "Detalhes:".
QString MensagemConexao(const DbError& e, const DbSettings& settings);

// At start: when no database is configured, or the configured one cannot be reached, shows the
// connection screen until a usable setting is saved. False when the user left it (the program ends).
bool ConexaoInicial();
