#pragma once

// A stand-in for the system browser in browser sign-in tests.
#include "core/auth/browser_launcher.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace liftora::test {

// Stands in for the system browser. It records the authorize address and then either follows
// it through the stand-in's login page or sends a redirect of its own to the callback listener.
// The port of the sign-in's callback listener.
constexpr quint16 kCallbackPort = 8765;

// Whether the callback port is free for a browser sign-in test, waiting up to `timeoutMs` for
// another program (an app signing in beside the tests) to let it go. Suites skip with a message
// when it stays taken.
inline bool waitForFreeCallbackPort(int timeoutMs = 20000)
{
    const auto free = [] {
        QTcpServer v4;
        QTcpServer v6;
        const bool v6Free = v6.listen(QHostAddress::LocalHostIPv6, kCallbackPort)
                            || v6.serverError() != QAbstractSocket::AddressInUseError;
        return v4.listen(QHostAddress::LocalHost, kCallbackPort) && v6Free;
    };
    // Waited for in vain once: later tests of the same run look once and do not wait again.
    static bool gaveUp = false;
    QElapsedTimer timer;
    timer.start();
    while (!free()) {
        if (gaveUp || timer.elapsed() > timeoutMs) {
            gaveUp = true;
            return false;
        }
        // Bounded polling, not a fixed sleep: events keep flowing while the port is checked again.
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}
inline const char *const kCallbackPortTaken =
    "port 8765 stays taken by another program (an app signing in through the browser?); "
    "the browser sign-in is not tested beside it";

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
            visit(QUrl(QStringLiteral("http://localhost:%1").arg(kCallbackPort)
                       + QString(redirect).replace("{state}", state)));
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
