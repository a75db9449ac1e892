/*
 * Stands in for the desktop: calls are recorded in lists a test can inspect, and questions are
 * answered from queues the test fills beforehand. Answers are taken from the front, one per
 * question, and an empty queue gives a default that declines or cancels where the dialog allows
 * it. Nothing here waits for a user, so a test runs through its dialogs without blocking.
 */
#include "support/scripteddesktop.h"

#include "widgets/stayontop.h"

#include <QTimer>

namespace {

// The default is the cautious button, so a test that forgets to script a question does not agree
// to it. Ok is returned where there is no other choice.
BoxAnswer unscriptedAnswer(BoxButtons buttons)
{
    switch (buttons) {
    case BoxButtons::YesNo: return BoxAnswer::No;
    case BoxButtons::YesNoCancel: return BoxAnswer::Cancel;
    case BoxButtons::Ok: break;
    }
    return BoxAnswer::Ok;
}

bool topMost(const QWidget *owner)
{
    return owner && isStayOnTop(owner->window());
}

} // namespace

QStringList ScriptedDesktop::shownTexts() const
{
    QStringList texts;
    for (const Shown &box : shown)
        texts.append(box.text);
    return texts;
}

BoxAnswer ScriptedDesktop::showMessage(QWidget *parent, const MessageBoxSpec &box)
{
    // Recorded before the answer is chosen. The stay-on-top state is read now, as the window may
    // change later.
    shown.append({Shown::Message, box.text, box.title, box.icon, box.buttons, {}, parent,
                  topMost(parent), box.detail});
    return messageAnswers.isEmpty() ? unscriptedAnswer(box.buttons) : messageAnswers.takeFirst();
}

std::optional<QString> ScriptedDesktop::askText(QWidget *parent, const InputBoxSpec &box)
{
    shown.append({Shown::Input, box.prompt, box.title, BoxIcon::None, BoxButtons::Ok,
                  box.defaultText, parent, topMost(parent)});
    if (inputAnswers.isEmpty())
        return std::nullopt; // cancelled
    // A scripted empty text is still an answer, distinct from the cancel above.
    return inputAnswers.takeFirst();
}

QString ScriptedDesktop::nextFileAnswer(const FileDialogSpec &dialog)
{
    fileDialogs.append(dialog);
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString ScriptedDesktop::chooseOpenFile(QWidget *, const FileDialogSpec &dialog)
{
    return nextFileAnswer(dialog);
}

QString ScriptedDesktop::chooseSaveFile(QWidget *, const FileDialogSpec &dialog)
{
    return nextFileAnswer(dialog);
}

std::optional<QColor> ScriptedDesktop::chooseColour(QWidget *, const QColor &initial)
{
    colourDialogs.append(initial);
    // A queued entry can itself be empty, which scripts a cancel between two chosen colours.
    return colourAnswers.isEmpty() ? std::nullopt : colourAnswers.takeFirst();
}

void ScriptedDesktop::setClipboardText(const QString &text)
{
    clipboard = text;
}

bool ScriptedDesktop::startProgram(const QString &program, const QStringList &arguments)
{
    started.append({program, arguments});
    // Runs after the start is recorded and before startSucceeds is read, so the callback sees the
    // entry and can still change the result.
    if (onStart)
        onStart();
    return startSucceeds;
}

QDateTime ScriptedDesktop::now()
{
    return clock;
}

QList<Drive> ScriptedDesktop::drives()
{
    return driveList;
}

void ScriptedDesktop::notify(const Notice &notice, std::function<void()> join, std::function<void()> unshown)
{
    notices.append(notice);
    if (!notificationService) {
        // Called from the event loop, after notify() has returned, so the caller is not
        // re-entered. No entry is added to joins in this case.
        QTimer::singleShot(0, std::move(unshown));
        return;
    }
    // A notice without a join still adds an empty function, so while the service stays on, joins
    // and notices share their indexes. Test an entry before calling it.
    joins.append(notice.offersJoin ? std::move(join) : std::function<void()>());
}
