// The app's scope as the benchmarks make it: everything in one temporary folder, tokens in a
// file, English, and the backend and identity server at a port nothing serves (a benchmark that
// synchronises gives its own client the stand-in's address).
#pragma once

#include "core/providers/app_scope.h"

#include <QTemporaryDir>

namespace liftora::bench {

inline AppScope::Options scopeOptions(const QTemporaryDir &dir)
{
    AppScope::Options options;
    options.databasePath = dir.filePath(QStringLiteral("liftora.sqlite"));
    options.documentsFolder = dir.path();
    options.appDataFolder = dir.filePath(QStringLiteral("appdata"));
    options.tokensInFileOnly = true;
    options.preferencesPath = dir.filePath(QStringLiteral("preferences.ini"));
    options.systemLanguages = QStringList{QStringLiteral("en-US")};
    options.backendUrl = QStringLiteral("http://127.0.0.1:1");
    options.identityUrl = QStringLiteral("http://127.0.0.1:1");
    return options;
}

} // namespace liftora::bench
