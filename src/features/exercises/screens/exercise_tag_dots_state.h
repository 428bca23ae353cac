#pragma once

#include "core/database/records.h"
#include "core/database/watch.h"
#include "core/navigation/screen_state.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace liftora {

// The tag dots of one exercise card: observes the exercise's tags while the card exists (a
// virtualised list keeps only the cards on screen) and offers the first three colours.
class ExerciseTagDotsState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString exerciseId READ exerciseId WRITE setExerciseId NOTIFY exerciseIdChanged)
    // At most three colours; a colour code that names no tag colour gives grey.
    Q_PROPERTY(QVariantList colors READ colors NOTIFY colorsChanged)
public:
    explicit ExerciseTagDotsState(QObject *parent = nullptr);
    ~ExerciseTagDotsState() override;

    QString exerciseId() const { return m_exerciseId; }
    void setExerciseId(const QString &id);
    QVariantList colors() const;

    static QVariantList dotColors(const QList<db::ExerciseTag> &tags);

Q_SIGNALS:
    void exerciseIdChanged();
    void colorsChanged();

protected:
    void start() override;

private:
    void observe();

    QString m_exerciseId;
    std::unique_ptr<db::Watch<QList<db::ExerciseTag>>> m_watch;
};

} // namespace liftora
