import QtQuick
import Liftora
import Liftora.Beta
Item {
    // BetaCard { } in a comment is no use.
    Frame { Chip { } }
    BetaCard { }
    property url next: "qrc:/qt/qml/Liftora/features/beta/BetaCard.qml"
    property int mode: BetaState.Idle
    Text { text: "Idle." }
}
