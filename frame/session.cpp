/*
 * Storage for the logged-in user's name, id and level.
 */
#include "frame/session.h"

QString USUARIO;
QString CODUSUR;
QString Nivel;
