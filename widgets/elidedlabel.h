#pragma once

#include <QLabel>

// A one-line label for outside text that may be longer than its room: it
// shows the text cut with "..." to its width and whole in its tool tip, and
// gives screen readers the whole text. The text is never markup.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    void setWholeText(const QString &text);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
