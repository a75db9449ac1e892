/*
 * Pairs settings keys with menu options through pointers to members, so the table needs no window:
 * it is built on the first call and applied to whichever MainUi is passed.
 */
#include "app/optionkeys.h"

const QList<OptionKey> &optionKeys()
{
    static const QList<OptionKey> keys{
        {&Keys::splash, &MainUi::mnusplash},
        {&Keys::listLines, &MainUi::mnulistlines},
        {&Keys::highlightServer, &MainUi::mnuhighserve},
        {&Keys::pingWhenAdded, &MainUi::mnupingadd},
        {&Keys::clearConfirmation, &MainUi::mnuclearconfirm},
        {&Keys::autoLoadList, &MainUi::mnuautoload},
        {&Keys::stayOnTop, &MainUi::mnualwaysontop},
        {&Keys::closeOnConnect, &MainUi::mnuclosecon},
        {&Keys::minimizeOnConnect, &MainUi::mnuminiconnect},
        {&Keys::autoSaveList, &MainUi::mnuautosave},
        {&Keys::quake2ConfigFlag, &MainUi::mnuconfigselect},
        {&Keys::quake3ConfigFlag, &MainUi::mnuconfig3},
    };
    return keys;
}

QAction *optionStoredBy(const MainUi &ui, const IniKey &key)
{
    for (const OptionKey &stored : optionKeys()) {
        // Compares addresses, not contents: a copy of a key finds nothing, so callers must pass
        // the object in Keys itself.
        if (stored.key == &key)
            return ui.*stored.option;
    }
    return nullptr;
}
