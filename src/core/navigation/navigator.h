#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

namespace liftora {

// A page's state may refuse to be closed (to save first, for instance); it then closes itself
// through Navigator::pop() when it is ready.
class ClosablePage {
public:
    virtual ~ClosablePage() = default;
    // True: close now. False: the page handles it and pops itself later (or stays).
    virtual bool requestClose() = 0;
};

// A page's state that wants to know when the page above it has closed and it shows again.
class RevisitedPage {
public:
    virtual ~RevisitedPage() = default;
    virtual void shownAgain() = 0;
};

// The window's page stack. The first page is the home (the shell); pushed screens lie above.
// QML's StackView mirrors it through pushed()/popped().
class Navigator : public QObject {
    Q_OBJECT
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)

public:
    struct Page {
        QString name; // e.g. "exercise_form"
        QUrl view; // the QML view to show
        QVariantMap properties; // given to the view
        QPointer<QObject> state; // the page's screen state, once the view made it
    };

    using QObject::QObject;

    int depth() const { return int(m_pages.size()) + 1; }
    bool hasPushedPages() const { return !m_pages.isEmpty(); }
    const QList<Page> &pushedPages() const { return m_pages; }

    void push(const QString &name, const QUrl &view, const QVariantMap &properties = {});
    // Pushes a route of the route table (core/navigation/routes.h) by its id; an unknown id is
    // a programming error and pushes nothing.
    Q_INVOKABLE void pushRoute(const QString &routeId, const QVariantMap &properties = {});
    // The view of the top page reports its state here, so close requests can reach it.
    Q_INVOKABLE void attachState(int depth, QObject *state);
    // Closes the top page if its state allows (back button, Escape).
    Q_INVOKABLE void requestPop();
    // Closes the top page without asking.
    Q_INVOKABLE void pop();
    // Closes the top page without asking if its state is `state`: a page that closes itself once
    // its save is done must not close a page pushed above it meanwhile.
    void popIfTop(const QObject *state);
    // Closes every page above the first without asking.
    void popToFirst();

Q_SIGNALS:
    void pushed(const QString &name, const QUrl &view, const QVariantMap &properties);
    void popped(int count);
    void depthChanged();

private:
    QList<Page> m_pages;
};

} // namespace liftora
