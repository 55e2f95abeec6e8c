// SPDX-License-Identifier: MIT
import QtQuick 2.15

// A plain button: Qt Quick alone, no controls module needed.
Rectangle {
    id: button
    property alias text: label.text
    signal clicked()

    implicitWidth: label.implicitWidth + 24
    implicitHeight: 32
    radius: 6
    color: mouse.pressed ? "#c9ced6" : (enabled ? "#e3e6ea" : "#f0f1f3")
    opacity: enabled ? 1 : 0.5

    Text {
        id: label
        anchors.centerIn: parent
        font.pixelSize: 14
        color: "#1d232b"
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        onClicked: button.clicked()
    }
}
