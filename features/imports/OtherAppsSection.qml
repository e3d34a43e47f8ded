// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Quillery.Chrome
import Quillery.Data
import Quillery.Imports

// The data card's part for other apps: what it reads, the import that asks
// before it writes, and the Markdown export.
Column {
    id: section

    property AppDatabase database
    readonly property OtherAppsState imports: OtherAppsState {
        database: section.database
        services: Services
    }

    spacing: 12

    Text {
        font.family: Chrome.fontFamily
        width: parent.width
        text: qsTr("Bring your notes from Evernote, Joplin, Google Keep, Simplenote, Standard Notes, Memos, Telegram's Saved Messages or a folder of Markdown files, or take them to any other app as Markdown.")
        color: Chrome.secondaryText
        font.pixelSize: Chrome.fontBody
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Flow {
        width: parent.width
        spacing: 12
        BorderedButton {
            objectName: "importOtherButton"
            label: qsTr("Import from Another App…")
            iconName: "file-down"
            isLoading: section.imports.isImporting
            progressText: section.imports.importProgressText
            onPressedAction: section.imports.importFromOtherApp()
        }
        BorderedButton {
            objectName: "cancelImportOtherButton"
            visible: section.imports.isImporting
            label: qsTr("Cancel Import")
            iconName: "x"
            onPressedAction: section.imports.cancelImport()
        }
        BorderedButton {
            objectName: "exportMarkdownButton"
            label: qsTr("Export to Markdown…")
            iconName: "file-text"
            isLoading: section.imports.isExportingMarkdown
            progressText: section.imports.markdownProgressText
            onPressedAction: section.imports.exportMarkdown()
        }
    }
    // The import's confirmation.
    DialogLayer {
        presenter: section.imports.dialogs
    }
}
