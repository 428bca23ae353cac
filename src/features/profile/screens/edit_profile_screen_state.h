#pragma once

#include "core/constants/weight_unit.h"
#include "core/mcp/mcp_actions.h"
#include "core/navigation/screen_state.h"
#include "core/navigation/sub_route_page.h"
#include "features/profile/models/user_profile.h"

#include <QCoroTask>
#include <QDate>
#include <QJsonObject>
#include <QPointer>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace liftora {

// The profile editor, pushed by the profile screen: display name, birth date, body weight and
// locale, validated on save and sent with "PUT /api/auth/me"; the sub-route "edit_profile" and
// the six `edit_profile.*` actions. Its texts follow the window's language.
class EditProfileScreenState : public ScreenState, public SubRoutePage {
    Q_OBJECT
    QML_ELEMENT
    // The profile being edited (given once by the page stack).
    Q_PROPERTY(QVariant profile READ profileVariant WRITE setProfile NOTIFY fieldsChanged)
    Q_PROPERTY(QString displayName READ displayName WRITE setDisplayName NOTIFY fieldsChanged)
    // The body weight in the preferred unit, with the window language's decimal point.
    Q_PROPERTY(QString bodyWeight READ bodyWeight WRITE setBodyWeight NOTIFY fieldsChanged)
    Q_PROPERTY(QString bodyWeightSuffix READ bodyWeightSuffix NOTIFY fieldsChanged)
    Q_PROPERTY(QString locale READ locale WRITE setLocale NOTIFY fieldsChanged)
    // The language as a choice, [{tag, name}]: none, the window's languages (de, en, fr) and a
    // tag stored otherwise (such as "de-CH"), kept as it is; and which of them is chosen.
    Q_PROPERTY(QVariantList localeChoices READ localeChoices NOTIFY localeChoicesChanged)
    Q_PROPERTY(int localeIndex READ localeIndex NOTIFY fieldsChanged)
    Q_PROPERTY(bool hasBirthDate READ hasBirthDate NOTIFY fieldsChanged)
    // The chosen birth date as a long date, or "—".
    Q_PROPERTY(QString birthDateText READ birthDateText NOTIFY fieldsChanged)
    Q_PROPERTY(QString displayNameError READ displayNameError NOTIFY validationChanged)
    Q_PROPERTY(QString bodyWeightError READ bodyWeightError NOTIFY validationChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY savingChanged)
    // The error box's text in the window's language (errorText stays as the assistant reads it).
    Q_PROPERTY(QString shownErrorText READ shownErrorText NOTIFY savingChanged)

public:
    explicit EditProfileScreenState(QObject *parent = nullptr);
    ~EditProfileScreenState() override;

    static constexpr const char *kRoute = "edit_profile";

    // The field messages (empty when the field is fine).
    static QString validateDisplayName(const QString &text);
    // The weight is typed in `unit` (either "," or "." as the decimal point); the bounds are
    // 20 and 400 kg in any unit.
    static QString validateBodyWeight(const QString &text, WeightUnit unit = WeightUnit::kg,
                                      QChar decimalPoint = QLatin1Char('.'));
    // The PUT body: all four keys, null where empty; the weight sent in kilograms.
    static QJsonObject buildBody(const QString &displayName, const std::optional<QDate> &birthDate,
                                 const QString &bodyWeight, const QString &locale, WeightUnit unit = WeightUnit::kg);
    // A weight as the field shows it: in `unit`, one decimal, with `decimalPoint`.
    static QString formatBodyWeight(double kg, WeightUnit unit, QChar decimalPoint);
    // The picker's range and the day it opens on.
    static QDate firstPickableDate() { return QDate(1900, 1, 1); }
    static QDate pickerInitialDate(const std::optional<QDate> &chosen, const QDate &today);

    QVariant profileVariant() const;
    void setProfile(const QVariant &profile);
    void setProfile(const UserProfile &profile);
    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString &text);
    QString bodyWeight() const { return m_bodyWeight; }
    void setBodyWeight(const QString &text);
    QString bodyWeightSuffix() const;
    // Puts a weight given in kilograms into the field, as the field shows weights.
    void setBodyWeightKg(double kg);
    QString locale() const { return m_locale; }
    void setLocale(const QString &text);
    QVariantList localeChoices() const;
    int localeIndex() const;
    Q_INVOKABLE void chooseLocale(int index);
    const std::optional<QDate> &birthDate() const { return m_birthDate; }
    bool hasBirthDate() const { return m_birthDate.has_value(); }
    QString birthDateText() const;
    QString displayNameError() const { return m_displayNameError; }
    QString bodyWeightError() const { return m_bodyWeightError; }
    bool saving() const { return m_saving; }
    QString errorText() const { return m_errorText; }
    QString shownErrorText() const;

    void setBirthDate(std::optional<QDate> date);
    // The box: the calendar dialog (nothing while saving).
    Q_INVOKABLE void pickBirthDate();
    // The small cross of the box.
    Q_INVOKABLE void clearBirthDate();
    // "Speichern" (app bar and button).
    Q_INVOKABLE void save();
    // The cross of the app bar: closes without saving.
    Q_INVOKABLE void cancel();

    // The save, awaitable.
    QCoro::Task<void> runSave();
    const QList<McpAction> &actions() const;

Q_SIGNALS:
    void fieldsChanged();
    // Only when the list itself changes: a new list would reset the drop-down's choice.
    void localeChoicesChanged();
    void validationChanged();
    void savingChanged();

protected:
    void start() override;

private:
    bool validate();
    void close();
    void scheduleSubRouteReport();
    void reportSubRoute();
    QList<McpAction> buildActions();
    WeightUnit weightUnit() const;
    QChar decimalPoint() const;
    // Shows the typed weight again after the language or the unit preference changed.
    void reformatBodyWeight();
    void writeBodyWeight(double kg);

    std::optional<UserProfile> m_profile;
    QString m_displayName;
    QString m_bodyWeight;
    // The unit and decimal point the weight text is written in.
    WeightUnit m_weightShownIn = WeightUnit::kg;
    QChar m_weightPointShown = QLatin1Char('.');
    // The last weight the editor wrote into the field itself, and its exact kilograms: an
    // untouched weight shown in pounds is sent as it came, not as its rounded text.
    QString m_weightTextWritten;
    double m_weightKgWritten = 0;
    QString m_locale;
    // As the profile came: offered on, even after another choice.
    QString m_loadedLocale;
    std::optional<QDate> m_birthDate;
    QString m_displayNameError;
    QString m_bodyWeightError;
    bool m_saving = false;
    QString m_errorText;
    QString m_saveFailure; // the failure's text form behind m_errorText
    QPointer<AppScope> m_container;
    std::unique_ptr<McpActions> m_editActions;
    bool m_reportQueued = false;
};

} // namespace liftora
