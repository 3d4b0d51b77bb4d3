#pragma once

class QLineEdit;

// A text box takes at most what its column holds, counted as the server counts it: in characters,
// an emoji being one (core/caracteres.h). Typing beyond the limit is refused; what is pasted or
// dropped is cut to the room left, never inside a character. A validator the box already has goes on
// working and sees the text first (letter case, for one). A limit of 0 takes the rule away.
void LimitaCaracteres(QLineEdit* caixa, int maximo);
// The box's limit in characters (0: none).
int LimiteDeCaracteres(const QLineEdit* caixa);
