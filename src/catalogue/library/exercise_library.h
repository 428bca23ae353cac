#pragma once

#include "core/constants/exercise_type.h"
#include "core/constants/intensity_unit.h"
#include "core/l10n/app_localizations.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace liftora::library {

// A text of the library in its three languages.
struct LibraryText {
    QString de;
    QString en;
    QString fr;
    const QString &in(const AppLocalizations &l10n) const { return l10n.pick(de, en, fr); }
};

// One muscle group or piece of equipment of the library's fixed lists.
struct LibraryTerm {
    QString id;
    LibraryText name;
};

struct LibraryExercise {
    QString id;
    LibraryText name;
    // The names other trackers give this exercise; the import matches them.
    QStringList aliases;
    QStringList primaryMuscles;
    QStringList secondaryMuscles;
    QStringList equipment;
    ExerciseType type = ExerciseType::reps;
    LoadUnit unit = LoadUnit::none;
    LibraryText howTo;
};

// Lower case without accents, umlauts (ß as ss) or anything but letters and digits, split into
// words: what searching and matching compare.
QStringList foldedWords(const QString &text);
// The folded words run together, so "Pull-Up", "pull up" and "Pullup" are one text.
QString foldedCompact(const QString &text);

// The built-in exercise library: read once from its JSON resource, then only read.
class ExerciseLibrary {
public:
    // Reads and checks the document; a document that is not the library's form throws
    // Exception with what is wrong, so a damaged install is told apart from an empty library.
    static std::shared_ptr<const ExerciseLibrary> parse(const QByteArray &json);
    // The file (a resource path or a file name), read and parsed; throws Exception.
    static std::shared_ptr<const ExerciseLibrary> readFile(const QString &path);
    // Where the shipped library lives.
    static QString resourcePath();

    const QList<LibraryExercise> &exercises() const { return m_exercises; }
    const QList<LibraryTerm> &muscles() const { return m_muscles; }
    const QList<LibraryTerm> &equipment() const { return m_equipment; }
    const LibraryExercise *find(const QString &id) const;
    // A muscle's or equipment's name in the window's language; the id for an unknown one.
    QString muscleName(const QString &id, const AppLocalizations &l10n) const;
    QString equipmentName(const QString &id, const AppLocalizations &l10n) const;

    struct Query {
        QString text;
        QString muscle; // a muscle id: primary muscle of the exercise; empty for any
        QString equipment; // an equipment id; empty for any
    };
    // The entries a search leaves, best first. The text is looked for in the names of the
    // window's language and in the aliases, folded as foldedCompact; names that begin with it
    // come first, then those with a word beginning with it, then the rest; ties by name. A
    // text that finds nothing is tried again without its equipment words ("bench press
    // dumbbell"), which then count as an equipment filter.
    QList<const LibraryExercise *> search(const Query &query, const AppLocalizations &l10n) const;

private:
    struct Searchable {
        LibraryText compactName;
        QList<QList<int>> wordStarts; // per language de, en, fr: where each word starts in the compact name
        QStringList compactAliases;
    };
    QList<const LibraryExercise *> searchFolded(const QString &compact, const QString &muscle,
                                                const QStringList &equipment, const AppLocalizations &l10n) const;

    QList<LibraryExercise> m_exercises;
    QList<Searchable> m_searchable;
    QList<LibraryTerm> m_muscles;
    QList<LibraryTerm> m_equipment;
    QHash<QString, qsizetype> m_indexById;
    QHash<QString, QString> m_equipmentByWord; // folded equipment word (any language) -> equipment id
};

} // namespace liftora::library
