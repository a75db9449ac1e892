#pragma once

#include <QHeaderView>

// A horizontal header whose sections are measured in the font they are
// painted in. Qt measures them in bold, for a highlighted section; with
// highlighting off that costs a bold face loaded only to be measured, a
// thirtieth of the main window's start-up, for the same size.
class PlainHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    explicit PlainHeaderView(QWidget *parent);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
};
