#pragma once

#include "core/mcp/mcp_actions.h"
#include "core/navigation/screen_state.h"
#include "features/profile/models/user_profile.h"

#include <QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace liftora {

class UserProfileProvider;

// The profile route: the loaded profile with avatar, shown name, e-mail and its verification
// mark from the token's claims, the account rows with long dates in the window's language, the
// danger zone, and the `profile.open_edit` action. Its texts follow the window's language.
class ProfileScreenState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    // The progress ring: nothing loaded yet (a reload after a retry or a save keeps the old view).
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // The error as the user reads it: fixed German failure texts in the window's language.
    Q_PROPERTY(QString shownErrorText READ shownErrorText NOTIFY changed)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY changed)
    Q_PROPERTY(QString shownName READ shownName NOTIFY changed)
    Q_PROPERTY(QString initials READ initials NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)
    Q_PROPERTY(bool hasEmail READ hasEmail NOTIFY changed)
    Q_PROPERTY(bool emailVerified READ emailVerified NOTIFY changed)
    Q_PROPERTY(QString memberSince READ memberSince NOTIFY changed)
    Q_PROPERTY(QString birthday READ birthday NOTIFY changed)
    Q_PROPERTY(QString bodyWeight READ bodyWeight NOTIFY changed)
    Q_PROPERTY(QString locale READ locale NOTIFY changed)

public:
    explicit ProfileScreenState(QObject *parent = nullptr);
    ~ProfileScreenState() override;

    static QString editView();

    bool loading() const;
    bool hasError() const;
    QString errorText() const;
    QString shownErrorText() const;
    bool hasProfile() const;
    QString shownName() const;
    QString initials() const;
    QString avatarUrl() const;
    QString email() const;
    bool hasEmail() const;
    bool emailVerified() const;
    QString memberSince() const;
    QString birthday() const;
    QString bodyWeight() const;
    QString locale() const;

    // "Erneut versuchen": discards the profile so that it loads again.
    Q_INVOKABLE void retry();
    // The pencil: pushes the editor with the shown profile.
    Q_INVOKABLE void openEdit();
    // The sign-out button and "Account löschen".
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void deleteAccount();

    const QList<McpAction> &actions() const;

Q_SIGNALS:
    void changed();

protected:
    void start() override;

private:
    const std::optional<UserProfile> &profile() const;
    std::optional<QString> emailClaim() const;
    QString language() const;
    QList<McpAction> buildActions();

    QPointer<AppScope> m_container;
    QPointer<UserProfileProvider> m_provider;
    bool m_watching = false;
    std::unique_ptr<McpActions> m_profileActions;
};

} // namespace liftora
