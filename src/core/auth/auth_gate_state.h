#pragma once

#include "core/navigation/screen_state.h"

#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace liftora {

struct AuthState;

// The window's home: a splash while the stored session is restored, the sign-in screen while
// nobody is signed in, the shell once somebody is.
class AuthGateState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    // "splash", "login" or "shell".
    Q_PROPERTY(QString view READ view NOTIFY viewChanged)
    // The shown view's file from the route table; empty for the splash, which the gate draws.
    Q_PROPERTY(QUrl viewUrl READ viewUrl NOTIFY viewChanged)
public:
    explicit AuthGateState(QObject *parent = nullptr);
    QString view() const { return m_view; }
    QUrl viewUrl() const;
    static QString viewFor(const AuthState &state);

Q_SIGNALS:
    void viewChanged();

protected:
    void start() override;

private:
    void update();
    QString m_view = QStringLiteral("splash");
};

} // namespace liftora
