// SPDX-License-Identifier: MIT
import QtQuick 2.15
import QtQuick.Window 2.15
import Tessera 1.0

Window {
    id: window
    width: 760
    height: 560
    visible: true
    title: passList.currentItem && passList.currentItem.loader.status === PassLoader.Ready
           ? passList.currentItem.loader.pass.description + " – Passes" : "Passes"
    color: "#f4f5f7"

    ListModel { id: files }

    function open(urls) {
        for (var i = 0; i < urls.length; ++i)
            files.append({ "url": urls[i].toString() })
        if (passList.currentIndex < 0 && files.count > 0)
            passList.currentIndex = 0
    }

    Component.onCompleted: open(initialFiles)

    readonly property var current: passList.currentItem ? passList.currentItem.loader : null

    // The list of opened passes.
    Rectangle {
        id: sidebar
        width: 240
        anchors { top: parent.top; bottom: parent.bottom; left: parent.left }
        color: "#ffffff"

        Button {
            id: openButton
            text: "Open…"
            anchors { top: parent.top; left: parent.left; right: parent.right; margins: 12 }
            onClicked: window.open(fileChooser.choose())
        }

        ListView {
            id: passList
            anchors { top: openButton.bottom; bottom: parent.bottom; left: parent.left; right: parent.right; topMargin: 8 }
            clip: true
            model: files
            currentIndex: -1
            delegate: Rectangle {
                property alias loader: passLoader
                width: ListView.view.width
                height: 56
                color: ListView.isCurrentItem ? "#dde7f5" : "transparent"

                PassLoader { id: passLoader; source: model.url }

                Image {
                    id: icon
                    anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
                    width: 29; height: 29
                    fillMode: Image.PreserveAspectFit
                    source: passLoader.status === PassLoader.Ready && passLoader.pass.hasIcon ? passLoader.imageUrl("icon") : ""
                    sourceSize.width: 58
                }
                Column {
                    anchors { left: icon.right; leftMargin: 10; right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                    Text {
                        width: parent.width
                        elide: Text.ElideRight
                        font.pixelSize: 14
                        font.bold: true
                        color: "#1d232b"
                        text: passLoader.status === PassLoader.Ready ? passLoader.pass.organizationName : decodeURIComponent(model.url.split("/").pop())
                    }
                    Text {
                        width: parent.width
                        elide: Text.ElideRight
                        font.pixelSize: 12
                        color: passLoader.status === PassLoader.Error ? "#b3261e" : "#5a6370"
                        text: passLoader.status === PassLoader.Ready ? passLoader.pass.description : passLoader.errorString
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: passList.currentIndex = index
                }
            }
        }
    }

    // The card, which turns over. The front fits the stage; the back is as tall as its
    // fields need, and scrolls when that is taller than the stage.
    Flickable {
        id: stage
        anchors { top: parent.top; bottom: toolbar.top; left: sidebar.right; right: parent.right; margins: 16 }
        clip: true
        contentWidth: width
        contentHeight: Math.max(height, flipable.height)
        boundsBehavior: Flickable.StopAtBounds

        Flipable {
            id: flipable
            property bool flipped: false
            // Height over width of each side, as laid out; a card's shape until one is.
            readonly property real frontShape: frontCard.implicitWidth > 0 ? frontCard.implicitHeight / frontCard.implicitWidth : 420 / 320
            readonly property real backShape: backCard.implicitWidth > 0 ? backCard.implicitHeight / backCard.implicitWidth : frontShape
            x: (stage.width - width) / 2
            y: Math.max(0, (stage.height - height) / 2)
            width: Math.min(stage.width, stage.height / frontShape)
            height: width * (flipped ? backShape : frontShape)
            visible: current !== null && current.status === PassLoader.Ready
            onFlippedChanged: stage.contentY = 0

            front: PassCard {
                id: frontCard
                width: flipable.width
                height: flipable.width * flipable.frontShape
                pass: current ? current.pass : null
            }
            back: PassCard {
                id: backCard
                width: flipable.width
                height: flipable.width * flipable.backShape
                pass: current ? current.pass : null
                back: true
            }

            transform: Rotation {
                id: rotation
                origin.x: flipable.width / 2
                axis { x: 0; y: 1; z: 0 }
                angle: flipable.flipped ? 180 : 0
                Behavior on angle { NumberAnimation { duration: 400; easing.type: Easing.InOutQuad } }
            }
        }

        Text {
            anchors.centerIn: parent
            visible: !flipable.visible
            width: stage.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: 15
            color: "#5a6370"
            text: current && current.status === PassLoader.Error ? current.errorString : "Open a pass (.pkpass) to show it here."
        }
    }

    Row {
        id: toolbar
        anchors { bottom: parent.bottom; horizontalCenter: stage.horizontalCenter; bottomMargin: 12 }
        spacing: 8
        Button {
            text: flipable.flipped ? "Front" : "Turn over"
            enabled: flipable.visible
            onClicked: flipable.flipped = !flipable.flipped
        }
        Button {
            text: "Show barcode"
            enabled: flipable.visible && current.barcodeUrl(0).toString() !== ""
            onClicked: scanner.visible = true
        }
    }

    // The barcode large, on white, for a gate scanner.
    Rectangle {
        id: scanner
        anchors.fill: parent
        visible: false
        color: "#ffffff"
        Image {
            anchors.centerIn: parent
            width: Math.min(parent.width, parent.height) * 0.8
            height: width
            fillMode: Image.PreserveAspectFit
            smooth: false
            source: scanner.visible && current ? current.barcodeUrl(0) : ""
            sourceSize: Qt.size(width, height)
        }
        MouseArea { anchors.fill: parent; onClicked: scanner.visible = false }
    }
}
