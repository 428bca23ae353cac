import QtQuick
Item {
    Alpha { }
    BetaCard { }
}
