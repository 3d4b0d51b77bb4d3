#pragma once
#include <QByteArray>

class Acerto;

// The searched settlement as one JSON object, keys in a fixed order: money and real quantities as
// text with four decimals and a point ("1234.5600"), whole numbers as numbers, NULL as null,
// lists in the order the screen shows them. Walks the lists (moves their current rows).
QByteArray AcertoJson(Acerto& acerto);
