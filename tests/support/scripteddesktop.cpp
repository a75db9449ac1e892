#include "support/scripteddesktop.h"

#include "app/stayontop.h"
#include "ping/addresstolong.h"
#include "ping/echoreply.h"

#include <QTimer>

#include <cstring>

namespace {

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
    shown.append({Shown::Message, box.text, box.title, box.icon, box.buttons, {}, parent,
                  topMost(parent)});
    return messageAnswers.isEmpty() ? unscriptedAnswer(box.buttons) : messageAnswers.takeFirst();
}

QString ScriptedDesktop::askText(QWidget *parent, const InputBoxSpec &box)
{
    shown.append({Shown::Input, box.prompt, box.title, BoxIcon::None, BoxButtons::Ok,
                  box.defaultText, parent, topMost(parent)});
    return inputAnswers.isEmpty() ? QString() : inputAnswers.takeFirst();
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
    return colourAnswers.isEmpty() ? std::nullopt : colourAnswers.takeFirst();
}

void ScriptedDesktop::setClipboardText(const QString &text)
{
    clipboard = text;
}

bool ScriptedDesktop::startProgram(const QString &program, const QStringList &arguments)
{
    started.append({program, arguments});
    if (onStart)
        onStart();
    return startSucceeds;
}

ScriptedDesktop::Echo ScriptedDesktop::Echo::reply(qint32 milliseconds, qint32 from)
{
    Echo echo;
    echo.status = EchoStatus::Success;
    echo.roundTripTime = milliseconds;
    echo.replyAddress = from;
    echo.dataPointer = 0x0012F5A8;
    return echo;
}

ScriptedDesktop::Echo ScriptedDesktop::Echo::error(qint32 status, qint32 from, qint32 milliseconds)
{
    Echo echo;
    echo.status = status;
    echo.roundTripTime = milliseconds;
    echo.replyAddress = from;
    return echo;
}

void ScriptedDesktop::answer(const Echo &echo, EchoReply &reply)
{
    reply.status = echo.status;
    reply.roundTripTime = echo.roundTripTime;
    if (echo.status == EchoStatus::ReqTimedOut)
        return;
    reply.replyAddress = echo.replyAddress;
    if (echo.status != EchoStatus::Success)
        return;
    reply.dataSize = qint16(echo.data.size());
    std::memcpy(reply.data, echo.data.constData(), size_t(qMin(echo.data.size(), qsizetype(250))));
    reply.dataPointer = echo.dataPointer;
}

std::optional<qint32> ScriptedDesktop::ping(QWidget *, const QString &address, EchoReply &reply)
{
    pinged.append(address);
    if (onPing)
        onPing(address);
    if (!AddressToLong(address))
        return std::nullopt;
    answer(echoes.value(address), reply);
    return reply.status == EchoStatus::Success ? reply.roundTripTime : -reply.status;
}

bool ScriptedDesktop::queryStatus(const QString &address, const QString &, const QString &gameTag,
                                  std::function<void(const QueryResult &)> done)
{
    if (!queryGameOf(gameTag) || !AddressToLong(address))
        return false;
    queried.append(address);
    const Query query = queries.value(address);
    QTimer::singleShot(query.delayMs, Qt::PreciseTimer, &m_answers,
                       [result = query.result, done = std::move(done)] { done(result); });
    return true;
}

bool ScriptedDesktop::startPing(QWidget *, const QString &address, std::function<void(const EchoReply &)> done)
{
    pinged.append(address);
    if (onPing)
        onPing(address);
    if (!AddressToLong(address))
        return false;
    const Echo echo = echoes.value(address);
    EchoReply reply;
    std::memset(&reply, 0, sizeof reply);
    answer(echo, reply);
    mostInFlight = qMax(mostInFlight, ++inFlight);
    QTimer::singleShot(echo.delayMs, Qt::PreciseTimer, &m_answers, [this, reply, done = std::move(done)] {
        --inFlight;
        done(reply);
    });
    return true;
}

QDateTime ScriptedDesktop::now()
{
    return clock;
}

QList<Drive> ScriptedDesktop::drives()
{
    return driveList;
}
