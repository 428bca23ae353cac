#pragma once

#include "connection.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace liftora::db {

class AppDatabase;

// An observed query: delivers the current result once, then again after every committed
// write that changed a row of a table the query reads. Owned by whoever observes it.
class WatchBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool hasValue() const { return m_hasValue; }
    const QString &errorText() const { return m_error; }
    int deliveries() const { return m_deliveries; }

Q_SIGNALS:
    void updated();
    void failed(const QString &errorText);

protected:
    bool m_hasValue = false;
    QString m_error;
    int m_deliveries = 0;
};

template <typename T>
class Watch : public WatchBase {
public:
    using Query = std::function<T(Connection &)>;

    Watch(AppDatabase *db, TableMask tables, Query query);
    const T &value() const { return *m_value; }

private:
    void refresh();
    void deliver(std::optional<T> value, std::exception_ptr error);

    AppDatabase *m_db;
    TableMask m_tables;
    Query m_query;
    std::optional<T> m_value;
    bool m_inFlight = false;
    bool m_dirty = false;
};

} // namespace liftora::db
