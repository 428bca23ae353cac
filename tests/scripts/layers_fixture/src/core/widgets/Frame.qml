import QtQuick
Item {
    BetaCard { }
}
