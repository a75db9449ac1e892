/*
 * Answers the program's requests to the desktop with Qt's dialogs and services. The free functions
 * translate the program's box types to Qt's and back, and choose a dialog's parent; the members
 * build on them. Dialogs run modally: a call returns once the user has answered, while other
 * events go on being handled. Cancelling a file dialog gives an empty string, and cancelling a
 * text or colour dialog gives nullopt.
 */
#include "app/qtdesktop.h"

#include "app/desktopnotices.h"

#include "base/textfile.h"

#include <QClipboard>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QStorageInfo>
#include <QSystemTrayIcon>


namespace {

QMessageBox::Icon messageIcon(BoxIcon icon)
{
    switch (icon) {
    case BoxIcon::Information: return QMessageBox::Information;
    case BoxIcon::Warning: return QMessageBox::Warning;
    case BoxIcon::Error: return QMessageBox::Critical;
    case BoxIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons messageButtons(BoxButtons buttons)
{
    switch (buttons) {
    case BoxButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case BoxButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case BoxButtons::Ok: break;
    }
    return QMessageBox::Ok;
}

BoxAnswer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Yes: return BoxAnswer::Yes;
    case QMessageBox::No: return BoxAnswer::No;
    case QMessageBox::Cancel: return BoxAnswer::Cancel;
    default: return BoxAnswer::Ok;
    }
}

// Boxes stand over their window; over a hidden one (during the start-up, or
// behind a directory window) they would stand at its stale place, so they are
// centred on the screen instead.
QWidget *dialogParent(QWidget *window)
{
    return window && window->isVisible() ? window : nullptr;
}

QString runFileDialog(QWidget *parent, const FileDialogSpec &spec, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(dialogParent(parent), spec.title);
    dialog.setAcceptMode(mode);
    // Opening accepts just a file that exists, while saving must also allow a new name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilters(spec.nameFilters);
    // Completes a name typed without a suffix: with "txt" set, "servers" comes back as
    // "servers.txt".
    dialog.setDefaultSuffix(spec.defaultSuffix);
    if (!spec.fileName.isEmpty())
        dialog.selectFile(spec.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// File systems that hold no user directories.
bool isSystemVolume(const QStorageInfo &volume)
{
    static const QStringList systemRoots{QStringLiteral("/proc"), QStringLiteral("/sys"),
                                         QStringLiteral("/dev"), QStringLiteral("/run"),
                                         QStringLiteral("/boot/efi")};
    const QString root = volume.rootPath();
    for (const QString &systemRoot : systemRoots) {
        // The slash belongs to the prefix, so that whole path parts are compared: "/dev/shm"
        // counts as below "/dev", but "/devel" does not.
        if (root == systemRoot || root.startsWith(systemRoot + u'/'))
            return true;
    }
    return false;
}

} // namespace

BoxAnswer QtDesktop::showMessage(QWidget *parent, const MessageBoxSpec &box)
{
    QMessageBox message(messageIcon(box.icon), box.title, withLineFeeds(box.text),
                        messageButtons(box.buttons), dialogParent(parent));
    message.setTextFormat(Qt::PlainText); // names from list files are never markup
    if (!box.detail.isEmpty())
        message.setDetailedText(box.detail);
    // Escape also yields one of the known answers: Qt maps it to Cancel where there is one, to No
    // in a Yes/No box, and to a lone Ok.
    return answerOf(message.exec());
}

std::optional<QString> QtDesktop::askText(QWidget *parent, const InputBoxSpec &box)
{
    QInputDialog dialog(dialogParent(parent));
    dialog.setWindowTitle(box.title);
    dialog.setLabelText(box.prompt);
    dialog.setTextValue(box.defaultText);
    // Keeps a cancelled box apart from an empty text that the user confirmed.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString QtDesktop::chooseOpenFile(QWidget *parent, const FileDialogSpec &dialog)
{
    return runFileDialog(parent, dialog, QFileDialog::AcceptOpen);
}

QString QtDesktop::chooseSaveFile(QWidget *parent, const FileDialogSpec &dialog)
{
    return runFileDialog(parent, dialog, QFileDialog::AcceptSave);
}

std::optional<QColor> QtDesktop::chooseColour(QWidget *parent, const QColor &initial)
{
    const QColor colour = QColorDialog::getColor(initial, dialogParent(parent));
    // Qt reports a cancelled colour dialog as an invalid colour.
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

void QtDesktop::setClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

bool QtDesktop::startProgram(const QString &program, const QStringList &arguments)
{
    // The started program runs on after this one ends. True means that it was started, and says
    // nothing of how it fares later.
    return QProcess::startDetached(program, arguments);
}

QtDesktop::QtDesktop() = default;
QtDesktop::~QtDesktop() = default;

void QtDesktop::notify(const Notice &notice, std::function<void()> join, std::function<void()> unshown)
{
    if (!m_notices)
        m_notices = std::make_unique<DesktopNotices>();
    m_notices->show(notice, std::move(join), std::move(unshown));
}

QDateTime QtDesktop::now()
{
    return QDateTime::currentDateTime();
}

bool QtDesktop::hasSystemTray()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

QList<Drive> QtDesktop::drives()
{
    // The root goes in by hand, so the list has at least one entry whatever the mounted volumes
    // report; the loop skips the root so that it does not appear twice.
    QList<Drive> drives{{QStringLiteral("/"), QStringLiteral("/")}};
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // A single file mounted over another (a container's resolv.conf) is no drive.
        if (volume.isRoot() || !volume.isValid() || !volume.isReady() || isSystemVolume(volume)
            || !QFileInfo(volume.rootPath()).isDir())
            continue;
        const QString name = volume.displayName();
        // Qt gives the root path as the display name of a volume without a name. A volume "DATA"
        // at "/media/usb" is thus labelled "/media/usb (DATA)", an unnamed one just "/media/usb".
        const QString label = name == volume.rootPath()
                                  ? name
                                  : QStringLiteral("%1 (%2)").arg(volume.rootPath(), name);
        drives.append({volume.rootPath(), label});
    }
    return drives;
}
