#pragma once
#include <QString>

// How a report prints accented letters: transliterated for the printer (the letters are kept and
// shown as they are) or without their accents ("PRESTAÇÃO" prints as "PRESTACAO").
enum class Acentuacao { Transliterar, SemAcento };

// Drops the diacritical marks of every letter that has them; letters that are not a base letter
// plus marks (Æ, Ø, ß) and all other characters stay as they are.
QString SemAcentos(const QString& text);
QString AplicaAcentuacao(const QString& text, Acentuacao modo);
