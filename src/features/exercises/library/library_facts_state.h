#pragma once

#include "catalogue/library/exercise_library.h"
#include "core/navigation/screen_state.h"

#include <QtQml/qqmlregistration.h>

#include <memory>

namespace liftora {

// A library entry's muscles, equipment and how-to in the window's language, for the form of an
// exercise that came from the library; nothing for an exercise of the user's own.
class LibraryFactsState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString libraryId READ libraryId WRITE setLibraryId NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString primary READ primary NOTIFY changed)
    Q_PROPERTY(QString secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QString equipment READ equipment NOTIFY changed)
    Q_PROPERTY(QString howTo READ howTo NOTIFY changed)

public:
    explicit LibraryFactsState(QObject *parent = nullptr);

    QString libraryId() const { return m_libraryId; }
    void setLibraryId(const QString &id);
    bool shown() const { return entry() != nullptr; }
    QString primary() const;
    QString secondary() const;
    QString equipment() const;
    QString howTo() const;

Q_SIGNALS:
    void changed();

protected:
    void start() override;

private:
    const library::LibraryExercise *entry() const;
    QString names(const QStringList &ids, bool muscles) const;

    QString m_libraryId;
    std::shared_ptr<const library::ExerciseLibrary> m_library;
};

} // namespace liftora
