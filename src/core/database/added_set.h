#pragma once

#include <QString>
#include <QtGlobal>

namespace liftora::db {

// Where a set was added: its configuration (found or created), its id and its number.
struct AddedSet {
    QString configId;
    QString setId;
    qint64 setNumber = 0;
};

} // namespace liftora::db
