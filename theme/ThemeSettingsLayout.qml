// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quillery.Chrome
import Quillery.Theme

// The appearance settings: light, dark or system, and the application's
// font. What is selected always comes from the controller; the layout keeps
// only its pointer-over flags. Extra settings may follow below (`more`).
ScrollView {
    id: layout

    required property ThemeController controller
    default property alias more: extra.data

    contentWidth: availableWidth
    clip: true

    Column {
        width: layout.availableWidth
        padding: 24
        spacing: 12

        SectionHeader {
            title: qsTr("Appearance mode")
        }

        Rectangle {
            id: track
            width: parent.width - 48
            height: 62
            radius: Chrome.radiusControl - 1
            color: Chrome.hoverFill
            Accessible.role: Accessible.Grouping
            Accessible.name: qsTr("Appearance mode")

            Row {
                anchors.fill: parent
                anchors.margins: 0
                Repeater {
                    model: [
                        //: The appearance that follows the desktop's light or dark setting.
                        { label: qsTr("System"), icon: "laptop", mode: ThemeController.System },
                        //: The light appearance.
                        { label: qsTr("Light"), icon: "sun", mode: ThemeController.Light },
                        //: The dark appearance.
                        { label: qsTr("Dark"), icon: "moon", mode: ThemeController.Dark }
                    ]
                    delegate: ModeButton {
                        required property var modelData
                        required property int index
                        objectName: "mode" + modelData.label
                        width: track.width / 3
                        height: track.height
                        label: modelData.label
                        iconName: modelData.icon
                        position: index === 0 ? SegmentShape.ButtonPosition.Left
                                              : index === 2 ? SegmentShape.ButtonPosition.Right
                                                            : SegmentShape.ButtonPosition.Center
                        isSelected: layout.controller.themeMode === modelData.mode
                        onClicked: layout.controller.chooseThemeMode(modelData.mode)
                    }
                }
            }
        }

        Item { width: 1; height: 12 }

        SectionHeader {
            title: qsTr("Typography")
        }

        Repeater {
            model: layout.controller.fontOptions
            delegate: FontOptionCard {
                required property var modelData
                objectName: "font_" + modelData.id
                width: parent.width - 48
                fontId: modelData.id
                label: modelData.label
                isSelected: layout.controller.selectedFontId === modelData.id
                onClicked: layout.controller.chooseFont(modelData.id)
            }
        }

        Column {
            id: extra
            width: parent.width - 48
            spacing: 12
        }
    }
}
