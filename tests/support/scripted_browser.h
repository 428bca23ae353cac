#pragma once

// A stand-in for the system browser in browser sign-in tests.
#include "core/auth/browser_launcher.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QUrl>
#include <QUrlQuery>

namespace liftora::test {

// Stands in for the system browser. It records the authorize address and then either follows
// it through the stand-in's login page or sends a redirect of its own to the callback listener.
// The port of the sign-in's callback listener.
constexpr quint16 kCallbackPort = 8765;

class ScriptedBrowser : public QObject, public BrowserLauncher {
public:
    enum class Mode { DoNothing, Refuse, Redirect, SignIn };
    Mode mode = Mode::DoNothing;
    // For Redirect: the path and query sent to the listener; "{state}" is the right state.
    QString redirect;
    // For SignIn: the login form's fields and the stand-in's authorize endpoint.
    QUrl authorizeEndpoint;
    QString email, password;

    QUrl opened;
    int calls = 0;
    QByteArray pageBody;
    QByteArray pageType;
    bool done = false;

    ScriptedBrowser()
    {
        m_network.setProxy(QNetworkProxy::NoProxy);
        m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }

    bool openUrl(const QUrl &url) override
    {
        ++calls;
        opened = url;
        const QString state = QUrlQuery(url).queryItemValue(QStringLiteral("state"));
        switch (mode) {
        case Mode::DoNothing:
            return true;
        case Mode::Refuse:
            return false;
        case Mode::Redirect:
            visit(QUrl(QStringLiteral("http://localhost:%1").arg(kCallbackPort) + QString(redirect).replace("{state}", state)));
            return true;
        case Mode::SignIn:
            signIn(url);
            return true;
        }
        return false;
    }

private:
    void visit(const QUrl &url)
    {
        QNetworkReply *reply = m_network.get(QNetworkRequest(url));
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            pageBody = reply->readAll();
            pageType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
            done = true;
            reply->deleteLater();
        });
    }

    void signIn(const QUrl &authorize)
    {
        // The login page first, as a browser would show it; then its form, posted back.
        QNetworkReply *page = m_network.get(QNetworkRequest(authorize));
        connect(page, &QNetworkReply::finished, this, [this, page, authorize] {
            page->deleteLater();
            if (page->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
                done = true;
                return;
            }
            QUrlQuery form(authorize);
            form.addQueryItem(QStringLiteral("email"), email);
            form.addQueryItem(QStringLiteral("password"), password);
            form.addQueryItem(QStringLiteral("action"), QStringLiteral("login"));
            QNetworkRequest post(authorizeEndpoint);
            post.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
            QNetworkReply *answer = m_network.post(post, form.query(QUrl::FullyEncoded).toUtf8());
            connect(answer, &QNetworkReply::finished, this, [this, answer] {
                answer->deleteLater();
                const QUrl location = answer->header(QNetworkRequest::LocationHeader).toUrl();
                if (location.isValid())
                    visit(location);
                else
                    done = true;
            });
        });
    }

    QNetworkAccessManager m_network;
};

} // namespace liftora::test
