#pragma once

#include "core/navigation/screen_state.h"
#include "core/navigation/sub_route_page.h"

#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace liftora {

class BrowserLauncher;

// The About page: the version, the build environment (Qt, compiler, flavour), the project's
// links and the licences of the libraries Liftora links or carries, in the window's language.
// It reports the sub-route "about" while shown.
class AboutScreenState : public ScreenState, public SubRoutePage {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QString versionText READ versionText NOTIFY textsChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY textsChanged)
    Q_PROPERTY(QString licenceText READ licenceText NOTIFY textsChanged)
    Q_PROPERTY(QString copyrightText READ copyrightText CONSTANT)
    // [{label, value}]: Qt, compiler, build flavour.
    Q_PROPERTY(QVariantList buildRows READ buildRows NOTIFY textsChanged)
    // [{label, url}]
    Q_PROPERTY(QVariantList links READ links NOTIFY textsChanged)
    // [{name, detail, url}], one per library of the build's third-party list.
    Q_PROPERTY(QVariantList licences READ licences NOTIFY textsChanged)

public:
    static constexpr const char *kRoute = "about";

    explicit AboutScreenState(QObject *parent = nullptr);
    ~AboutScreenState() override;

    QString title() const;
    QString versionText() const;
    QString summary() const;
    QString licenceText() const;
    QString copyrightText() const;
    QVariantList buildRows() const;
    QVariantList links() const;
    QVariantList licences() const;

    // Opens one of the page's own addresses (a link or a library's) in the browser; any other
    // text is refused. False when refused or the browser could not be started.
    Q_INVOKABLE bool openLink(const QString &url);
    // Tests open links through their own launcher.
    void setBrowserLauncher(std::unique_ptr<BrowserLauncher> launcher);

Q_SIGNALS:
    void textsChanged();

protected:
    void start() override;

private:
    void reportSubRoute();

    QPointer<AppScope> m_providerContainer;
    std::unique_ptr<BrowserLauncher> m_launcher;
};

} // namespace liftora
