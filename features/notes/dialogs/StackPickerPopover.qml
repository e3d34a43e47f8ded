// SPDX-License-Identifier: GPL-3.0-or-later
// Not "pragma ComponentBehavior: Bound": a Loader here makes the components
// declared beside it, and Qt 6.4 refuses that for bound components.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome
import Quillery.Notes.Dialogs

// Where a note moves: the timeline, a stack, or a stack still to be created.
// A centred card without a footer; a click on a row answers at once.
DialogCard {
    id: dialog

    title: qsTr("Move Note To")
    cardWidth: 400
    maxCardHeight: 500
    hasFooter: false

    function _handleSelect(row: int): void {
        const selection = picker.selectionAt(row)
        if (selection !== null && selection !== undefined)
            dialog.accept(selection)
    }

    StackPickerModel {
        id: picker
        Component.onCompleted: {
            if (dialog.request)
                load(dialog.request.args["stacks"], dialog.request.args["currentStackId"])
        }
    }

    ListView {
        id: list
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        implicitHeight: contentHeight + 16
        topMargin: 8
        bottomMargin: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        model: picker
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Move Note To")

        delegate: Loader {
            id: entry

            required property int index
            required property string kind
            required property string label
            required property string iconName
            required property bool isCurrent
            required property bool isAccent
            width: list.width
            sourceComponent: entry.kind === "divider" ? dividerRow : menuRow

            Component {
                id: dividerRow
                Item {
                    height: 9
                    Rectangle { anchors.centerIn: parent; width: parent.width - 32; height: 1; color: Chrome.hairline }
                }
            }
            Component {
                id: menuRow
                AbstractButton {
                    id: row
                    height: 44
                    text: entry.label
                    // Where the note is now is the checked row (Qt Quick calls
                    // a checkable button a check box).
                    Accessible.role: Accessible.Button
                    Accessible.name: entry.label
                    checkable: entry.kind !== "create"
                    checked: entry.isCurrent
                    Accessible.checkable: checkable
                    Accessible.checked: entry.isCurrent
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    onClicked: dialog._handleSelect(entry.index)
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    FocusRing { shown: parent.visualFocus; inset: true; controlRadius: 0 }
                    // Up and Down walk the rows too.
                    Keys.onUpPressed: Chrome.focusNext(row, false)
                    Keys.onDownPressed: Chrome.focusNext(row, true)

                    contentItem: Item {
                        Rectangle {
                            id: tile
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            width: 28
                            height: 28
                            radius: width / 4
                            color: entry.isAccent ? Chrome.accent : Chrome.hoverFill
                            GradientFill {
                                anchors.fill: parent
                                visible: entry.isAccent
                                radius: parent.radius
                                startColor: Chrome.accent
                                endColor: Chrome.accentEnd
                            }
                            Icon {
                                iconName: entry.iconName
                                size: 15
                                anchors.centerIn: parent
                                color: entry.isAccent ? Chrome.textOnAccent : Chrome.secondaryText
                            }
                        }
                        Text {
                            font.family: Chrome.fontFamily
                            anchors { left: tile.right; leftMargin: 12; right: check.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                            text: entry.label
                            color: entry.isAccent ? Chrome.accent : Chrome.text
                            font.pixelSize: Chrome.fontMedium
                            font.weight: entry.isAccent ? Font.DemiBold : Font.Normal
                            elide: Text.ElideRight
                        }
                        Icon {
                            id: check
                            iconName: "check"
                            size: Chrome.iconMedium
                            anchors { right: parent.right; rightMargin: 18; verticalCenter: parent.verticalCenter }
                            color: Chrome.accent
                            visible: entry.isCurrent
                        }
                    }
                }
            }
        }
    }
}
