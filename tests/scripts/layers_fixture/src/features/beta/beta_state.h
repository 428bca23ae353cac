/*
 * Declares an empty class that carries only the QML element macro.
 */
#pragma once
class BetaState {
    QML_ELEMENT
};
