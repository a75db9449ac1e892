/*
 * Turns the selected table row into a server entry and starts or stops its wait.
 */
#include "watch/waitcommands.h"

#include "run/entryserver.h"
#include "run/serverlistmodel.h"
#include "watch/slotwaits.h"
#include "widgets/progress.h"
#include "widgets/windowboxes.h"

// Returns -1 after telling the user itself, so callers just do nothing.
int WaitCommands::selected()
{
    const int row = selectedRow(m_list);
    if (row < 0)
        m_boxes.messageUnderRule({QStringLiteral("no server selected!")});
    return row;
}

void WaitCommands::waitForSelected()
{
    // The row is tested first, so -1 never reaches at().
    if (const int row = selected(); row >= 0 && !m_waits.start(m_servers.entries().at(row)))
        m_boxes.messageUnderRule({ServerProbe::kUnaskable});
}

void WaitCommands::stopWaitingForSelected()
{
    if (const int row = selected(); row >= 0)
        m_waits.stop(serverOf(m_servers.entries().at(row)));
}
