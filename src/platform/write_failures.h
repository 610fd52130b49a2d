#pragma once
// A write the system cannot make (to standard error when it is a closed pipe,
// to a file past the player's size limit) would end the program with a
// signal, records unsaved. The game asks for an error instead and goes on as
// it does whenever a write fails: a message not shown, a save not made while
// the records already on disk stay whole.

// Ignores SIGPIPE and SIGXFSZ from now on.
void letWritesFailWithAnError();

// Gives both back as the program found them, for a program it hands over to.
void restoreWriteFailureSignals();
