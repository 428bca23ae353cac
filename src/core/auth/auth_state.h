#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace liftora {

// The tokens of a signed-in user. The expiry is local time: read time plus "expires_in".
struct AuthTokens {
    QString accessToken;
    QString refreshToken;
    QDateTime accessTokenExpiresAt;

    // {"accessToken", "refreshToken", "accessTokenExpiresAt"}; the date as local ISO 8601
    // without a zone, with milliseconds (and microseconds when there are any).
    QJsonObject toJson() const;
    // The same as compact JSON text with the keys in that order (a QJsonObject sorts them).
    QByteArray toJsonText() const;
    static std::optional<AuthTokens> fromJson(const QJsonObject &json);
    bool operator==(const AuthTokens &) const = default;
};

// Who is signed in: one of five kinds.
struct AuthState {
    enum class Kind { Initializing, Unauthenticated, Authenticating, AwaitingEmailVerification, Authenticated };
    Kind kind = Kind::Initializing;
    std::optional<QString> message; // Unauthenticated
    QString email; // AwaitingEmailVerification
    QString password; // AwaitingEmailVerification: in memory only, for the repeat
    AuthTokens tokens; // Authenticated

    static AuthState initializing() { return {}; }
    static AuthState unauthenticated(std::optional<QString> message = std::nullopt)
    {
        AuthState s;
        s.kind = Kind::Unauthenticated;
        s.message = std::move(message);
        return s;
    }
    static AuthState authenticating()
    {
        AuthState s;
        s.kind = Kind::Authenticating;
        return s;
    }
    static AuthState awaitingEmailVerification(QString email, QString password)
    {
        AuthState s;
        s.kind = Kind::AwaitingEmailVerification;
        s.email = std::move(email);
        s.password = std::move(password);
        return s;
    }
    static AuthState authenticated(AuthTokens tokens)
    {
        AuthState s;
        s.kind = Kind::Authenticated;
        s.tokens = std::move(tokens);
        return s;
    }
    bool isAuthenticated() const { return kind == Kind::Authenticated; }
    bool operator==(const AuthState &) const = default;
};

// Where the identity server is and how the app is known there.
struct FusionAuthConfig {
    QString baseUrl;
    QString clientId;
    QString backendUrl;
    int loopbackPort = 8765;
    QString loopbackRedirectUri() const { return QStringLiteral("http://localhost:%1/callback").arg(loopbackPort); }
};

} // namespace liftora
