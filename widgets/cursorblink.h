#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

// A text cursor blinks while the user works and stops, staying on, after
// some seconds without a key, a click or a turn of the wheel, as GTK's does:
// a blinking cursor wakes the program twice a second for as long as a text
// field has the focus, an idle find servers window among them. The next key
// or click sets it blinking again at the desktop's own rate.
class CursorBlinkTimeout : public QObject
{
public:
    static constexpr std::chrono::seconds kQuietAfter{10};

    explicit CursorBlinkTimeout(QObject *parent = nullptr, std::chrono::milliseconds quietAfter = kQuietAfter);
    // Leaves the cursor blinking at the desktop's rate.
    ~CursorBlinkTimeout() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void blink(int flashTime);

    const int m_flashTime; // the desktop's own
    QTimer m_quiet;
};
