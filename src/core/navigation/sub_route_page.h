#pragma once

#include <QPointer>
#include <QString>

namespace liftora {

class AppScope;

// A pushed page's state that tells the assistant which page is shown: the page reports its
// sub-route once it shows, and its report is withdrawn when the state goes, unless a page shown
// after it has replaced the report. A mixin beside ScreenState (like ClosablePage), since the
// withdrawal must run however the state's own destructor ends.
class SubRoutePage {
public:
    explicit SubRoutePage(const char *route) : m_route(QString::fromLatin1(route)) {}
    virtual ~SubRoutePage();

    SubRoutePage(const SubRoutePage &) = delete;
    SubRoutePage &operator=(const SubRoutePage &) = delete;

protected:
    // Reports this page as the sub-route, with `title`, in `scope` (none: nothing to report to).
    void showSubRoute(AppScope *scope, const QString &title);

private:
    QString m_route;
    QPointer<AppScope> m_scope;
};

} // namespace liftora
