#pragma once

#include <QObject>
#include <QQueue>
#include <QTimer>

namespace liftora {

// Floating notices: one at a time for a fixed time (2 s), the next one after it.
class NoticeHost : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ isVisible NOTIFY changed)
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)

public:
    explicit NoticeHost(int durationMs = 2000, QObject *parent = nullptr);

    Q_INVOKABLE void success(const QString &message) { show(QStringLiteral("success"), message); }
    Q_INVOKABLE void warning(const QString &message) { show(QStringLiteral("warning"), message); }

    bool isVisible() const { return m_visible; }
    QString kind() const { return m_current.kind; }
    QString message() const { return m_current.message; }

    // The user swiped the notice away.
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void changed();

private:
    struct Notice {
        QString kind;
        QString message;
    };
    void show(const QString &kind, const QString &message);
    void showNext();

    QQueue<Notice> m_queue;
    Notice m_current;
    bool m_visible = false;
    QTimer m_timer;
};

} // namespace liftora
