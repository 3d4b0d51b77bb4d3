#pragma once
#include <QString>

// Who is working: set once by a successful login, read-only everywhere else.
extern QString USUARIO;  // the user's name
extern QString CODUSUR;  // the user's id, as text
extern QString Nivel;    // the user's level: "1" SUPER, "2" AUXILIAR, "5" VENDEDOR

// The user a login checked.
struct Sessao {
    QString usuario;  // NOME
    QString codusur;  // id
    QString nivel;
};
