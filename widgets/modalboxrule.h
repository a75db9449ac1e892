#pragma once

class QAction;
class QWidget;

// Some boxes of the main window are shown with the window out of the top-most
// band. While an instance lives, the window is out of the band; when it ends,
// on whatever path, the window returns to the band that "always on top" asks for.
class [[nodiscard]] ModalBoxRule
{
public:
    ModalBoxRule(QWidget *window, const QAction *alwaysOnTop);
    ~ModalBoxRule();

    ModalBoxRule(const ModalBoxRule &) = delete;
    ModalBoxRule &operator=(const ModalBoxRule &) = delete;

private:
    QWidget *m_window;
    const QAction *m_alwaysOnTop;
};
