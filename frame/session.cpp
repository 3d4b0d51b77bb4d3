#include "frame/session.h"

QString USUARIO;
QString CODUSUR;
QString Nivel;

QString traco;
QString traco2;
int linha = 0;
