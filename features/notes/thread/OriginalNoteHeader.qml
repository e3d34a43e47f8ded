// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome
import Quillery.Notes.Views

// The thread's root note: "Original Note", its time, and its text, a long
// one collapsed behind "Show more". Photos and voice notes are not repeated.
Rectangle {
    id: header

    property string timestamp
    property bool hasText: false
    property string text
    // The text's formatting (empty for plain text) and what a screen reader hears of it.
    property string richText
    property string spokenText
    readonly property bool _formatted: Formatting.enabled && header.richText.length > 0
    // A link of the formatted text: a task item's box, or an address.
    signal linkFollowed(string link)
    property bool isLong: false
    property bool isExpanded: false
    property bool hasMore: false

    signal showMoreRequested()
    signal showLessRequested()

    implicitHeight: column.implicitHeight + 28
    color: Chrome.headerFill

    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Chrome.hairline }

    Column {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20; topMargin: 14 }
        spacing: 8

        Item {
            width: parent.width
            height: 20
            Icon {
                id: icon
                iconName: "message-circle"
                size: Chrome.iconSmall
                anchors.verticalCenter: parent.verticalCenter
                color: Chrome.accent
            }
            Text {
                font.family: Chrome.fontFamily
                anchors { left: icon.right; leftMargin: 6; verticalCenter: parent.verticalCenter }
                text: qsTr("Original Note")
                color: Chrome.secondaryText
                font.pixelSize: Chrome.fontSmall
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                font.family: Chrome.fontFamily
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                text: header.timestamp
                color: Chrome.secondaryText
                font.pixelSize: Chrome.fontCaption
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        // Expanded, a long text scrolls inside the header, which never grows
        // past half the page.
        Flickable {
            id: textView
            width: parent.width
            visible: header.hasText
            height: Math.min(rootText.implicitHeight, Math.max(120, (header.parent ? header.parent.height : 600) / 2))
            contentWidth: width
            contentHeight: rootText.implicitHeight
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            clip: interactive
            ScrollBar.vertical: ScrollBar { policy: textView.interactive ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }
            TextEdit {
                id: rootText
                font.family: Chrome.fontFamily
                width: textView.width
                text: header._formatted ? header.richText : header.text
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                color: Chrome.text
                font.pixelSize: Chrome.fontMedium
                textFormat: header._formatted ? TextEdit.RichText : TextEdit.PlainText
                onLinkActivated: (link) => header.linkFollowed(link)
                HoverHandler {
                    enabled: rootText.hoveredLink.length > 0
                    cursorShape: Qt.PointingHandCursor
                }
                Accessible.role: Accessible.StaticText
                Accessible.name: header._formatted ? header.spokenText : header.text
            }
        }

        Row {
            visible: header.hasText && header.isLong
            spacing: 16
            Repeater {
                model: [
                    { label: qsTr("Show more"), shown: header.hasMore, more: true },
                    { label: qsTr("Show less"), shown: header.isExpanded, more: false }
                ]
                delegate: AbstractButton {
                    id: toggle
                    required property var modelData
                    visible: modelData.shown
                    implicitWidth: toggleText.implicitWidth
                    implicitHeight: 20
                    text: modelData.label
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    onClicked: modelData.more ? header.showMoreRequested() : header.showLessRequested()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    FocusRing { shown: parent.visualFocus }
                    contentItem: Text {
                        id: toggleText
                        font.family: Chrome.fontFamily
                        text: toggle.text
                        color: Chrome.accent
                        font.pixelSize: Chrome.fontSmall
                        font.weight: Font.Medium
                    }
                    background: null
                }
            }
        }
    }
}
