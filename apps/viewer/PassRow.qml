// SPDX-License-Identifier: MIT
import QtQuick 2.15

// One pass in the sidebar: its icon, organisation and a line under it.
Rectangle {
    id: row
    property alias iconSource: icon.source
    property alias title: titleText.text
    property alias subtitle: subtitleText.text
    property bool chosen: false
    property bool failed: false
    signal clicked()

    height: 56
    color: chosen ? "#dde7f5" : "transparent"

    Image {
        id: icon
        anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
        width: 29; height: 29
        fillMode: Image.PreserveAspectFit
        sourceSize.width: 58
    }
    Column {
        anchors { left: icon.right; leftMargin: 10; right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
        Text {
            id: titleText
            width: parent.width
            elide: Text.ElideRight
            font.pixelSize: 14
            font.bold: true
            color: "#1d232b"
        }
        Text {
            id: subtitleText
            width: parent.width
            elide: Text.ElideRight
            font.pixelSize: 12
            color: row.failed ? "#b3261e" : "#5a6370"
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: row.clicked()
    }
}
