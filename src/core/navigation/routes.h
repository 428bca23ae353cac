#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace liftora {

class AppLocalizations;

// A screen the window shows by name: one of the shell's top-level routes, a page pushed above
// the shell, or one of the gate's two homes. Features open another feature's screen by its id
// here, so no feature needs another feature's headers to navigate.
struct Route {
    QString id;
    QUrl view;
    // English. A top-level route's title is shown translated (catalogue context "AppShell"); a
    // pushed page's is the name it has in the assistant bridge's reports.
    QString title;
    // The shell's entry symbols (top-level routes only): shown, and when the route is current.
    QString symbol;
    QString activeSymbol;
};

namespace routes {

// The shell's top-level routes, in the order of its entries.
const QList<Route> &topLevel();
QStringList topLevelIds();
// Every route: the top-level ones, then the gate's homes and the pushed pages.
QList<Route> all();
// Any route by id (top-level, pushed or a home), or none.
const Route *find(const QString &id);
// The route's view; an empty address for an unknown id.
QUrl view(const QString &id);
// The route's title in the given language (translated for top-level routes); the id when unknown.
QString title(const QString &id, const AppLocalizations &l10n);

} // namespace routes

} // namespace liftora
