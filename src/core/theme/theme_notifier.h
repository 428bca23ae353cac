#pragma once

#include "../providers/async_value.h"

#include <QCoroTask>
#include <QObject>

namespace liftora {

class PreferencesStore;

enum class ThemeMode { system, light, dark };
QString themeModeName(ThemeMode mode);
// The first of system, light, dark whose name equals the text, else system.
ThemeMode themeModeFromName(const QString &text);

// The stored theme mode ("theme_mode").
class ThemeNotifier : public QObject {
    Q_OBJECT
public:
    using Value = AsyncValue<ThemeMode>;

    explicit ThemeNotifier(PreferencesStore *store, QObject *parent = nullptr);

    const Value &value() const { return m_value; }
    // Writes the mode's name, then publishes it; a failed write leaves the value.
    QCoro::Task<void> setThemeMode(ThemeMode mode);

Q_SIGNALS:
    void valueChanged(const liftora::AsyncValue<liftora::ThemeMode> &previous,
                      const liftora::AsyncValue<liftora::ThemeMode> &next);

private:
    void load();
    void publish(Value next);

    PreferencesStore *m_store;
    Value m_value;
};

} // namespace liftora
