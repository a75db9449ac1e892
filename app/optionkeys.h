#pragma once

#include "app/mainui.h"
#include "run/settingskeys.h"

#include <QList>

class QAction;

// Which on/off option of the menus each settings key stores: the start-up
// ticks the option from its key, and the exit writes the key from it.
struct OptionKey {
    const IniKey *key;
    QAction *MainUi::*option;
};
const QList<OptionKey> &optionKeys();

// The option a key stores; nothing for a key that stores none.
QAction *optionStoredBy(const MainUi &ui, const IniKey &key);
