#include "launch/directorywindow.h"

#include "app/mainwindow.h"
#include "app/settingskeys.h"
#include "app/stayontop.h"
#include "app/twips.h"
#include "ui/sidewindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTreeWidget>

namespace {

constexpr int kPathRole = Qt::UserRole;

struct Design {
    const char *objectName;
    QString caption;
    QSize clientSize;
    IniKey key;
    QString AppState::*directory;
    QString driveError;
};

Design designOf(GameDirectory which)
{
    if (which == GameDirectory::Quake2) {
        return {"Form7", QStringLiteral("quake 2 path"), twipsSize(2535, 3870), Keys::quake2Dir,
                &AppState::quake2Dir, QStringLiteral("error: could not locate drive")};
    }
    return {"Form8", QStringLiteral("q3test path"), twipsSize(2550, 3885), Keys::q3testDir,
            &AppState::q3testDir, QStringLiteral("error: could not locate drive!")};
}

QPushButton *button(QWidget *parent, const char *name, QRect geometry, const QString &caption)
{
    auto *push = new QPushButton(caption, parent);
    push->setObjectName(QString::fromLatin1(name));
    push->setGeometry(geometry);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    push->setFont(arial);
    return push;
}

// Whether path lies on the drive mounted at root.
bool isOnDrive(const QString &path, const QString &root)
{
    return root == u'/' || path == root || path.startsWith(root + u'/');
}

bool canRead(const QString &root)
{
    const QFileInfo info(root);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

QString displayName(const QString &path)
{
    return path == u'/' ? path : QFileInfo(path).fileName();
}

} // namespace

DirectoryWindow::DirectoryWindow(Main &main, GameDirectory which)
    : QWidget(&main), m_main(main), m_which(which)
{
    const Design design = designOf(which);
    setUpSideWindow(this, design.objectName, design.caption, design.clientSize);

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(twipsRect(120, 120, 2295, 330));
    Drive1->setAccessibleName(QStringLiteral("drive"));

    Dir1 = new QTreeWidget(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setGeometry(twipsRect(120, 480, 2295, 2730));
    Dir1->setAccessibleName(QStringLiteral("directory"));
    Dir1->setHeaderHidden(true);
    Dir1->setRootIsDecorated(false);
    Dir1->setItemsExpandable(false);
    Dir1->setIndentation(10);

    Command1 = button(this, "Command1", twipsRect(120, 3360, 1335, 375), QStringLiteral("set"));
    Command2 = button(this, "Command2", twipsRect(1440, 3360, 975, 375), QStringLiteral("cancel"));

    // Double click or Enter opens a directory.
    connect(Dir1, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        showDirectory(item->data(0, kPathRole).toString());
    });
    connect(Command1, &QPushButton::clicked, this, &DirectoryWindow::storeOpenDirectory);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    new QShortcut(QKeySequence::Cancel, this, this, &QWidget::close);
}

void DirectoryWindow::open()
{
    if (m_main.ui.mnualwaysontop->isChecked())
        SetStayOnTop(this, 1);
    m_main.hide();

    // Nothing is preselected from the stored directory: the lists start at the
    // process's current directory and the drive that holds it.
    const QString current = QDir::currentPath();
    m_drives = m_main.desktop().drives();
    int currentDrive = 0;
    for (int i = 0; i < m_drives.size(); ++i) {
        Drive1->addItem(m_drives.at(i).label);
        if (isOnDrive(current, m_drives.at(i).rootPath)
            && m_drives.at(i).rootPath.size() >= m_drives.at(currentDrive).rootPath.size())
            currentDrive = i;
    }
    Drive1->setCurrentIndex(currentDrive);
    showDirectory(current);
    connect(Drive1, &QComboBox::currentIndexChanged, this, &DirectoryWindow::chooseDrive);

    showCentred(this);
}

void DirectoryWindow::showDirectory(const QString &path)
{
    m_openDirectory = QDir::cleanPath(QDir(path).absolutePath());
    Dir1->clear();

    // The open directory's path from the root down, then its subdirectories.
    QStringList chain;
    for (QString step = m_openDirectory;; step = QFileInfo(step).path()) {
        chain.prepend(step);
        if (step == u'/' || QFileInfo(step).path() == step)
            break;
    }
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    QTreeWidgetItem *openItem = nullptr;
    for (const QString &step : chain) {
        auto *item = openItem ? new QTreeWidgetItem(openItem) : new QTreeWidgetItem(Dir1);
        item->setText(0, displayName(step));
        item->setIcon(0, openIcon);
        item->setData(0, kPathRole, step);
        openItem = item;
    }
    const QFileInfoList subdirectories = QDir(m_openDirectory).entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &subdirectory : subdirectories) {
        auto *item = new QTreeWidgetItem(openItem);
        item->setText(0, subdirectory.fileName());
        item->setIcon(0, closedIcon);
        item->setData(0, kPathRole, subdirectory.absoluteFilePath());
    }
    Dir1->expandAll();
    Dir1->setCurrentItem(openItem);
}

void DirectoryWindow::chooseDrive(int index)
{
    if (index < 0 || index >= m_drives.size())
        return;
    const QString root = m_drives.at(index).rootPath;
    if (!canRead(root)) {
        m_main.desktop().showMessage(
            this, {designOf(m_which).driveError, QStringLiteral("error"), BoxIcon::Error});
        return;
    }
    showDirectory(root);
}

void DirectoryWindow::storeOpenDirectory()
{
    const Design design = designOf(m_which);
    m_main.state.*design.directory = m_openDirectory;
    writeKey(m_main.paths().settingsFile, design.key, m_openDirectory);
    close();
}

void DirectoryWindow::closeEvent(QCloseEvent *event)
{
    m_main.showAfterSideWindow();
    event->accept();
}
