/*
 * Gives a test a fresh store on disk and the steps to feed it a CSV file. openStore() comes first,
 * since writeTemp() needs its folder and importFile() its database unless given another;
 * closeStore() ends the round. The store calls block through await(), which rethrows their
 * failures.
 */
#pragma once

// What the history CSV suites share: a temporary folder with a store of one phase, a file
// imported whole, and a file written into the folder.
#include "core/database/database.h"
#include "core/transfer/history_csv.h"
#include "core/transfer/history_csv_store.h"
#include "core/transfer/history_csv_transfer.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace liftora::test {

class HistoryCsvFixture {
protected:
    void openStore()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_db = std::make_unique<db::AppDatabase>(m_dir->filePath(QStringLiteral("liftora.sqlite")));
        await(m_db->insertPhase(db::companions::phase({}, QStringLiteral("Standard"), std::nullopt, 0)));
    }
    void closeStore()
    {
        // The database goes before the folder that holds its file. The members' declaration order
        // gives the same sequence on destruction.
        m_db.reset();
        m_dir.reset();
    }
    transfer::HistoryImportResult importFile(const QString &path, const transfer::ImportOptions &options = {},
                                             db::AppDatabase *db = nullptr)
    {
        auto parsed = await(transfer::readHistoryCsv(path));
        return await(transfer::importHistoryCsv(db ? db : m_db.get(), parsed,
                                                std::make_shared<transfer::ImportControl>(), options));
    }
    QString writeTemp(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir->filePath(name);
        QFile file(path);
        // A short write counts as failure too. QVERIFY cannot be used in a function that returns a
        // value, hence qFatal.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<db::AppDatabase> m_db;
};

} // namespace liftora::test
