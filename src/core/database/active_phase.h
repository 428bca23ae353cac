#pragma once

#include "records.h"

#include <QList>
#include <QString>

namespace liftora::db {

// The phase that counts as active: the chosen one while it is listed, else the first phase (the
// default phase before anything was chosen, or after the chosen phase was deleted). The screens
// and the workout log all resolve it this way, so they never disagree about it.
inline QString activePhaseIdIn(const QList<Phase> &phases, const QString &chosenId)
{
    if (phases.isEmpty())
        return {};
    for (const Phase &phase : phases)
        if (!chosenId.isEmpty() && phase.id == chosenId)
            return phase.id;
    return phases.first().id;
}

} // namespace liftora::db
