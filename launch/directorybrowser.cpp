/*
 * Keeps a drive box and a directory tree on the same file system and reports each directory
 * opened. start(), a drive choice and an activated tree item all end in showDirectory(), which
 * records the path, rebuilds the tree and then emits directoryOpened. Listeners must therefore be
 * connected before start(), which also expects Drive1 to be empty because it appends to it.
 */
#include "launch/directorybrowser.h"

#include "widgets/accessibility.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QStyle>
#include <QTreeWidget>

namespace {

// Items show just the last path component, so the full path is kept under this role.
constexpr int kPathRole = Qt::UserRole;

// Whether path lies on the drive mounted at root.
bool isOnDrive(const QString &path, const QString &root)
{
    // The added slash matches whole components: "/mnt/usb2" is not on "/mnt/usb". The root is
    // tested apart, since "//" would match no clean path.
    return root == u'/' || path == root || path.startsWith(root + u'/');
}

bool canRead(const QString &root)
{
    const QFileInfo info(root);
    // For a directory, the execute permission is the right to enter it.
    return info.isDir() && info.isReadable() && info.isExecutable();
}

QString displayName(const QString &path)
{
    // fileName() of "/" is empty.
    return path == u'/' ? path : QFileInfo(path).fileName();
}

} // namespace

DirectoryBrowser::DirectoryBrowser(QWidget *window, Desktop &desktop, QString driveError,
                                   QRect driveGeometry, QRect directoryGeometry)
    : QObject(window), Drive1(new QComboBox(window)), Dir1(new QTreeWidget(window)), m_window(window),
      m_desktop(desktop), m_driveError(std::move(driveError))
{
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(driveGeometry);
    nameByCaption(Drive1, QStringLiteral("drive"));

    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setGeometry(directoryGeometry);
    Dir1->setAccessibleName(QStringLiteral("directory"));
    Dir1->setHeaderHidden(true);
    Dir1->setRootIsDecorated(false);
    Dir1->setItemsExpandable(false);
    Dir1->setIndentation(10);
    connect(Dir1, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        // The path is copied out first, because showDirectory() deletes the item by clearing the
        // tree.
        showDirectory(item->data(0, kPathRole).toString());
    });
}

void DirectoryBrowser::start()
{
    const QString current = QDir::currentPath();
    m_drives = m_desktop.drives();
    int currentDrive = 0;
    for (int i = 0; i < m_drives.size(); ++i) {
        Drive1->addItem(m_drives.at(i).label);
        // The longest matching mount point wins: for "/home/games", "/" (1 character) gives way to
        // "/home" (5).
        if (isOnDrive(current, m_drives.at(i).rootPath)
            && m_drives.at(i).rootPath.size() >= m_drives.at(currentDrive).rootPath.size())
            currentDrive = i;
    }
    Drive1->setCurrentIndex(currentDrive);
    showDirectory(current);
    // Connected last, so that selecting the initial drive does not run chooseDrive() and open its
    // mount point instead of the current directory.
    connect(Drive1, &QComboBox::currentIndexChanged, this, &DirectoryBrowser::chooseDrive);
}

void DirectoryBrowser::showDirectory(const QString &path)
{
    m_openDirectory = QDir::cleanPath(QDir(path).absolutePath());
    Dir1->clear();

    QStringList chain;
    // Climbs to the root, prepending: "/usr/share" yields "/", "/usr", "/usr/share". The second
    // test ends the loop where path() no longer shortens the step.
    for (QString step = m_openDirectory;; step = QFileInfo(step).path()) {
        chain.prepend(step);
        if (step == u'/' || QFileInfo(step).path() == step)
            break;
    }
    const QIcon openIcon = m_window->style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = m_window->style()->standardIcon(QStyle::SP_DirClosedIcon);
    QTreeWidgetItem *openItem = nullptr;
    for (const QString &step : chain) {
        // The first step becomes the top-level item, each later one a child of the step before.
        auto *item = openItem ? new QTreeWidgetItem(openItem) : new QTreeWidgetItem(Dir1);
        item->setText(0, displayName(step));
        item->setIcon(0, openIcon);
        item->setData(0, kPathRole, step);
        openItem = item;
    }
    const QFileInfoList subdirectories = QDir(m_openDirectory).entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &subdirectory : subdirectories) {
        auto *item = new QTreeWidgetItem(openItem);
        item->setText(0, subdirectory.fileName());
        item->setIcon(0, closedIcon);
        item->setData(0, kPathRole, subdirectory.absoluteFilePath());
    }
    // Users cannot expand items here, so the whole tree must be opened for them.
    Dir1->expandAll();
    Dir1->setCurrentItem(openItem);
    emit directoryOpened(m_openDirectory);
}

void DirectoryBrowser::chooseDrive(int index)
{
    // The combo box reports -1 when it has no current item.
    if (index < 0 || index >= m_drives.size())
        return;
    // A drive's own current directory is its mount point.
    const QString root = m_drives.at(index).rootPath;
    if (!canRead(root)) {
        m_desktop.showMessage(m_window, {m_driveError, QStringLiteral("error"), BoxIcon::Error});
        return;
    }
    showDirectory(root);
}
