#pragma once
// Two flood fills find which cells are wired to a live plug and which to an
// unlit bulb; a tile reached by both closes a circuit.

void tracePlugPath(int column, int row);
void traceFromPlugs();
void traceBulbPath(int column, int row);
void traceFromBulbs();
void retrace();
