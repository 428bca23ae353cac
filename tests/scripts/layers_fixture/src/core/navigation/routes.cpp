// The route table may name every view.
const char *kView = "qrc:/qt/qml/Liftora/features/beta/BetaCard.qml";
