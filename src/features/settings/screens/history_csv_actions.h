#pragma once

#include "core/mcp/mcp_action.h"

#include <QPointer>

namespace liftora {

class ScreenState;

// settings.export_history_csv and settings.import_history_csv: the training history written to
// and read from CSV files by the assistant, with the counts in their results.
QList<McpAction> historyCsvActions(QPointer<ScreenState> screen);

} // namespace liftora
