// SPDX-License-Identifier: GPL-3.0-or-later
// Not "pragma ComponentBehavior: Bound": the page layout's Loader makes the
// section list's component, which a bound component does not allow.
import QtQuick
import QtQuick.Controls
import Quillery.Chrome
import Quillery.Data
import Quillery.Notes.LinkPreview
import Quillery.Notes.Views
import Quillery.Settings
import Quillery.Sync
import Quillery.Theme
import Quillery.Updates

// The settings: a section list at the left, the chosen section beside it;
// in a window too narrow for the list, the sections are a row of tabs above
// the chosen one. Opened over the notes page; its back button and Escape
// close it.
FocusScope {
    id: page

    required property ThemeController themeController
    property AppDatabase database
    property UpdateController updates
    property SyncController sync
    readonly property SettingsPageState pageState: SettingsPageState {
        services: Services
        previews: LinkPreviews
        formatting: Formatting
    }

    signal closeRequested()

    function close(): void {
        if (page.StackView.view)
            page.StackView.view.pop()
        else
            page.closeRequested()
    }

    Keys.onEscapePressed: page.close()

    PageLayout {
        id: layout
        anchors.fill: parent
        title: qsTr("Settings")
        backAction: () => page.close()
        sidebar: Component {
            Rectangle {
                implicitWidth: 200
                color: "transparent"
                Column {
                    anchors { fill: parent; margins: 10 }
                    spacing: 2
                    Repeater {
                        model: page.pageState.sections
                        delegate: SidebarItem {
                            required property var modelData
                            objectName: "section_" + modelData.id
                            width: parent.width
                            iconName: modelData.icon
                            label: modelData.label
                            isSelected: page.pageState.selectedSection === modelData.id
                            onTap: page.pageState.selectedSection = modelData.id
                        }
                    }
                }
                Rectangle {
                    anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
                    width: 1
                    color: Chrome.hairline
                }
            }
        }

        // Wraps onto a second row when the labels are wider than the
        // window: every section stays one click away.
        Flow {
            id: tabs
            objectName: "sectionTabs"
            visible: !layout.sidebarShown
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 8 }
            height: visible ? implicitHeight : 0
            spacing: 2
            Repeater {
                model: page.pageState.sections
                delegate: SidebarItem {
                    required property var modelData
                    compact: true
                    iconName: modelData.icon
                    label: modelData.label
                    isSelected: page.pageState.selectedSection === modelData.id
                    onTap: page.pageState.selectedSection = modelData.id
                }
            }
        }

        Loader {
            anchors { left: parent.left; right: parent.right; top: tabs.bottom; topMargin: tabs.visible ? 8 : 0; bottom: parent.bottom }
            sourceComponent: {
                switch (page.pageState.selectedSection) {
                case "data": return dataSection
                case "sync": return syncSection
                case "about": return aboutSection
                }
                return appearanceSection
            }
        }
    }

    Component {
        id: appearanceSection
        ThemeSettingsLayout {
            objectName: "appearanceSection"
            controller: page.themeController
            PrivacySettings {
                width: parent.width
                pageState: page.pageState
            }
        }
    }
    Component {
        id: dataSection
        AboutSettingsPage {
            objectName: "dataSection"
            dataManagementOnly: true
            database: page.database
        }
    }
    Component {
        id: syncSection
        SyncSettings {
            objectName: "syncSection"
            controller: page.sync
        }
    }
    Component {
        id: aboutSection
        AboutSettingsPage {
            objectName: "aboutSection"
            aboutOnly: true
            updates: page.updates
        }
    }
}
