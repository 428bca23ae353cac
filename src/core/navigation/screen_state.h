#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>

namespace liftora {

class AppScope;

// Base of every screen's C++ state. The QML view creates the state; once the view is complete
// the state finds the application scope through its engine and starts. Tests attach a scope
// directly. A QPointer to a state answers "is the screen still shown".
class ScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

public:
    explicit ScreenState(QObject *parent = nullptr);

    AppScope *scope() const { return m_scope; }
    // Starts the state with `scope` (once).
    void attach(AppScope *scope);

    void classBegin() override {}
    void componentComplete() override;

protected:
    // Runs once, when the state has its scope.
    virtual void start() {}

private:
    AppScope *m_scope = nullptr;
    bool m_started = false;
};

} // namespace liftora
