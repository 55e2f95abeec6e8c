// SPDX-License-Identifier: MIT
import QtQuick 2.15
import QtQuick.Window 2.15
import Tessera 1.0

Window {
    id: window
    width: 760
    height: 560
    visible: true
    title: current && current.status === PassLoader.Ready
           ? qsTr("%1 – Passes").arg(current.pass.description) : qsTr("Passes")
    color: "#f4f5f7"

    // Every stored pass in the store's order, and the ones to suggest now.
    PassStoreModel { id: passes; directory: storeDirectory }
    PassStoreModel { id: suggested; directory: storeDirectory; relevantOnly: true }

    // Files that the store refused, with the reason.
    ListModel { id: refusals }

    // Adds the files to the store and shows the first one stored.
    function open(urls) {
        var shown = 0
        for (var i = 0; i < urls.length; ++i) {
            var result = passes.add(urls[i])
            if (result.outcome === PassStore.Refused)
                refusals.append({ "name": decodeURIComponent(urls[i].toString().split("/").pop()),
                                  "reason": result.errorString })
            else if (!shown)
                shown = result.id
        }
        suggested.refresh()
        if (shown)
            choose(shown)
        else if (passList.currentIndex < 0 && passes.count > 0)
            passList.currentIndex = 0
    }

    function choose(id) {
        passList.currentIndex = passes.indexOf(id)
    }

    Component.onCompleted: open(initialFiles)

    readonly property var current: passList.currentItem ? passList.currentItem.loader : null

    // The stored passes, with the suggestions first.
    Rectangle {
        id: sidebar
        width: 240
        anchors { top: parent.top; bottom: parent.bottom; left: parent.left }
        color: "#ffffff"

        Button {
            id: openButton
            text: qsTr("Open…")
            anchors { top: parent.top; left: parent.left; right: parent.right; margins: 12 }
            onClicked: window.open(fileChooser.choose())
        }

        ListView {
            id: passList
            anchors { top: openButton.bottom; bottom: refusalList.top; left: parent.left; right: parent.right; topMargin: 8 }
            clip: true
            model: passes
            currentIndex: -1

            header: Column {
                width: passList.width
                SectionLabel { text: qsTr("Suggested now"); visible: suggested.count > 0 }
                Repeater {
                    model: suggested
                    delegate: PassRow {
                        width: parent.width
                        iconSource: iconLoader.status === PassLoader.Ready && iconLoader.pass.hasIcon ? iconLoader.imageUrl("icon") : ""
                        title: model.organizationName
                        subtitle: model.relevantText !== "" ? model.relevantText : model.description
                        chosen: passList.currentItem !== null && passList.currentItem.passNumber === model.id
                        onClicked: window.choose(model.id)

                        PassLoader { id: iconLoader; source: model.source }
                    }
                }
                SectionLabel { text: qsTr("All passes"); visible: suggested.count > 0 }
            }

            delegate: PassRow {
                property alias loader: passLoader
                readonly property var passNumber: model.id
                width: ListView.view.width
                chosen: ListView.isCurrentItem
                iconSource: passLoader.status === PassLoader.Ready && passLoader.pass.hasIcon ? passLoader.imageUrl("icon") : ""
                title: model.organizationName
                subtitle: passLoader.status === PassLoader.Error ? passLoader.errorString
                          : model.voided ? qsTr("Voided · %1").arg(model.description)
                          : model.expired ? qsTr("Expired · %1").arg(model.description) : model.description
                failed: passLoader.status === PassLoader.Error
                onClicked: passList.currentIndex = index

                PassLoader { id: passLoader; source: model.source }
            }
        }

        // What could not be added, until clicked away.
        Column {
            id: refusalList
            anchors { bottom: parent.bottom; left: parent.left; right: parent.right; margins: 12 }
            spacing: 4
            Repeater {
                model: refusals
                delegate: Text {
                    width: refusalList.width
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: "#b3261e"
                    text: model.name + ": " + model.reason
                    MouseArea { anchors.fill: parent; onClicked: refusals.remove(index) }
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
            objectName: "card"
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
            text: passes.error !== PassStore.NoError ? qsTr("The passes cannot be read: %1").arg(passes.errorString)
                  : current && current.status === PassLoader.Error ? current.errorString
                  : qsTr("Open a pass (.pkpass) to keep it here.")
        }
    }

    Row {
        id: toolbar
        anchors { bottom: parent.bottom; horizontalCenter: stage.horizontalCenter; bottomMargin: 12 }
        spacing: 8
        Button {
            id: turnButton
            text: flipable.flipped ? qsTr("Front") : qsTr("Turn over")
            enabled: flipable.visible
            onClicked: flipable.flipped = !flipable.flipped
        }
        Button {
            id: barcodeButton
            text: qsTr("Show barcode")
            enabled: flipable.visible && current.barcodeUrl(0).toString() !== ""
            onClicked: scanner.visible = true
        }
        Button {
            text: qsTr("Remove")
            enabled: passList.currentItem !== null
            onClicked: {
                passes.remove(passList.currentItem.passNumber)
                suggested.refresh()
            }
        }
    }

    // The barcode large, on white, for a gate scanner.
    Rectangle {
        id: scanner
        objectName: "scanner"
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

    // The same from the keyboard: T turns the card, B shows the barcode, Escape puts it away.
    Shortcut {
        sequence: "T"
        enabled: turnButton.enabled && !scanner.visible
        onActivated: flipable.flipped = !flipable.flipped
    }
    Shortcut {
        sequence: "B"
        enabled: barcodeButton.enabled
        onActivated: scanner.visible = !scanner.visible
    }
    Shortcut {
        sequence: StandardKey.Cancel
        enabled: scanner.visible
        onActivated: scanner.visible = false
    }
}
