#pragma once
#include <QString>
#include <optional>

// A password for the tool, never from its command line: typed at the terminal without echo (the
// prompt on standard error), or the next line of standard input when that is not a terminal (a
// script's pipe). With `confirmar`, a typed password is asked twice and must match. Nothing when
// the input ended or the two differ (the reason in `erro`).
std::optional<QString> LeSenha(const QString& pergunta, bool confirmar, QString* erro);
