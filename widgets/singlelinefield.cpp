#include "widgets/singlelinefield.h"

#include "base/controlcharacters.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace {

// A validator may change the text it is given; the field then takes the changed text.
class SingleLineValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &position) const override
    {
        const auto typedBefore = input.cbegin() + qBound(0, position, int(input.size()));
        position -= int(std::count_if(input.cbegin(), typedBefore, isControlCharacter));
        input = withoutControlCharacters(input);
        return Acceptable;
    }
};

} // namespace

void keepSingleLine(QLineEdit *field)
{
    field->setValidator(new SingleLineValidator(field));
}
