#pragma once

#include "run/desktop.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

class QComboBox;
class QTreeWidget;
class QWidget;

// A drive list and a directory list, as the game directory windows and the
// config choosers show them. Linux has no drive letters: the drives are the
// mounted file systems, "/" first. The directory list shows the open
// directory's path from the root down and its subdirectories; a double click
// or Enter opens one.
class DirectoryBrowser : public QObject
{
    Q_OBJECT
public:
    // driveError is the text of the box for a drive that cannot be read.
    DirectoryBrowser(QWidget *window, Desktop &desktop, QString driveError, QRect driveGeometry,
                     QRect directoryGeometry);

    QComboBox *const Drive1;
    QTreeWidget *const Dir1;

    // Starts at the process's current directory and the drive that holds it.
    void start();

    // The directory the user opened, not one merely highlighted.
    QString openDirectory() const { return m_openDirectory; }
    void showDirectory(const QString &path);

signals:
    void directoryOpened(const QString &path);

private:
    void chooseDrive(int index);

    QWidget *m_window;
    Desktop &m_desktop;
    const QString m_driveError;
    QList<Drive> m_drives;
    QString m_openDirectory;
};
