#pragma once

#include <QString>

class QLineEdit;

// A character limit on what the user types into a field. Text that the
// program puts there is taken whole, however long; the user can shorten
// such text but not lengthen it.
void setTypingLimit(QLineEdit *field, int limit);
int typingLimit(const QLineEdit *field);

// Puts text into a field past its typing limit.
void setFieldText(QLineEdit *field, const QString &text);
