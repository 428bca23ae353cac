#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace liftora {

namespace db {
class AppDatabase;
class DatabaseInitializer;
} // namespace db

// The application-wide container of long-lived objects, one per process, created in main().
// Each entry is created the first time it is read and lives until the scope goes away.
class AppScope : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString databasePath; // empty: "liftora.sqlite" in the documents folder
    };

    explicit AppScope(Options options = {}, QObject *parent = nullptr);
    ~AppScope() override;

    db::AppDatabase *databaseProvider();
    // Created and started on first read; nothing waits for it.
    db::DatabaseInitializer *databaseInitializerProvider();

private:
    Options m_options;
    std::unique_ptr<db::AppDatabase> m_database;
    std::unique_ptr<db::DatabaseInitializer> m_databaseInitializer;
};

} // namespace liftora
