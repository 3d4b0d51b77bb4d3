#pragma once

// The program's look, set once at start: a box that cannot be typed in (a record shown for reading,
// a read-only field) keeps dark text on a light grey ground, readable, instead of the platform's
// faint grey; buttons that are off still look off.
void AplicaAparencia();
