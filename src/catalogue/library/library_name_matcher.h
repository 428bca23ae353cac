#pragma once

#include "exercise_library.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>

namespace liftora::library {

// Which library entry an exercise name from another tracker means ("Bench Press (Barbell)",
// "Flat Barbell Bench Press", "Bankdrücken" all name one entry). Case, accents, blanks and
// punctuation never count; the words may come in any order; a name that still matches nothing
// is tried without its equipment words, which then have to agree with the entry's equipment.
// Only a single answer counts: a name that fits two entries matches none.
class LibraryNameMatcher {
public:
    explicit LibraryNameMatcher(std::shared_ptr<const ExerciseLibrary> library);

    // The library id the name means, or an empty text.
    QString match(const QString &name) const;
    const ExerciseLibrary &library() const { return *m_library; }

private:
    static QString ordered(const QStringList &words);
    QStringList withoutEquipment(const QStringList &words, QSet<QString> *equipment) const;

    std::shared_ptr<const ExerciseLibrary> m_library;
    QHash<QString, QSet<QString>> m_byCompact; // the words run together, in their order
    QHash<QString, QSet<QString>> m_byWords; // the words sorted
    QHash<QString, QSet<QString>> m_byBareWords; // the words sorted, equipment words left out
    QHash<QString, QString> m_equipmentWords;
};

} // namespace liftora::library
