#include "widgets/typinglimit.h"

#include <QLineEdit>

namespace {
const char *const kLimitProperty = "vextoTypingLimit";
}

void setTypingLimit(QLineEdit *field, int limit)
{
    field->setProperty(kLimitProperty, limit);
    field->setMaxLength(limit);
    // Once the user shortens a long text, the field's length follows it down.
    QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString &text) {
        const int length = qMax(typingLimit(field), int(text.size()));
        if (field->maxLength() == length)
            return;
        // A new length puts the text again, which would move the cursor to the end.
        const int cursor = field->cursorPosition();
        field->setMaxLength(length);
        field->setCursorPosition(cursor);
    });
}

int typingLimit(const QLineEdit *field)
{
    return field->property(kLimitProperty).toInt();
}

void setFieldText(QLineEdit *field, const QString &text)
{
    field->setMaxLength(qMax(typingLimit(field), int(text.size())));
    field->setText(text);
}
