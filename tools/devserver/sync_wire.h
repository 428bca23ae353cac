#pragma once

#include "store.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace liftora::devserver {

// The six row kinds of the sync wire format, in push-body order.
const QStringList &syncKinds();

// Reads a push body into rows of the six kinds. A row is refused when a value that a pulling
// device requires is missing, or a value has the wrong JSON type, or a name breaks the length
// rule of its table: such a row would fail every other device's pull. Only the keys of the
// row's kind are kept, with their values as sent. On failure `error` names the list, the index
// and the key.
bool readPushBody(const Json &body, std::vector<SyncRow> *rows, QString *error);

} // namespace liftora::devserver
