#pragma once

#include "net/serverprobe.h"
#include "run/entryserver.h"
#include "run/serverlistmodel.h"

#include <functional>
#include <optional>


// A measurement of the server in a list row: the row's entry, wherever it
// goes as rows come and go, and the number the list gave the measurement.
struct RowMeasurement {
    ServerListModel::EntryKey entry = 0;
    quint64 number = 0;
};

// Asks the game's status of the server in a row; it becomes the row's note
// when it comes, the row followed as rows come and go. Nothing is asked for a
// game that is not queried.
void askRowStatus(ServerProbe &probe, ServerListModel &servers, int row);

// Measures the server in a row through the probe, and asks its status
// (askRowStatus). done gets the measurement through the event
// loop once the ping column's text is known, for the caller to write with
// ServerListModel::writeMeasuredPing. The measurement started, or nothing,
// and nothing asked, when the probe rejects the address.
std::optional<RowMeasurement> measureRow(ServerProbe &probe, ServerListModel &servers, int row,
                std::function<void(const RowMeasurement &row, const Measurement &measurement)> done);
