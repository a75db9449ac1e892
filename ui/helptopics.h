#pragma once

#include <QList>
#include <QString>

// The built-in help: its topics and the text shown before any is chosen.
struct HelpTopic {
    QString title;
    QString text; // lines break with CRLF
};

const QList<HelpTopic> &helpTopics();
extern const QString kHelpStartText;
