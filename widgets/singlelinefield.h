#pragma once

class QLineEdit;

// Keeps a field free of control characters, however its text arrives (typed,
// pasted, or put there by the program): they are dropped, so a pasted
// multi-line text becomes one line.
void keepSingleLine(QLineEdit *field);
