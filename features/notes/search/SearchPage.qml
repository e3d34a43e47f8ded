// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome
import Quillery.Data
import Quillery.Notes.Search

// Finds stacks, notes and replies by their text. Opened on top of the notes
// page; a chosen hit is handed to the opener (`answered`) and the page closes.
// Escape and the back button close it without a choice.
FocusScope {
    id: page

    property AppDatabase database
    readonly property SearchPageState searchState: SearchPageState {
        database: page.database
        onResultSelected: result => {
            page.answered(result)
            page.close()
        }
    }
    readonly property alias queryField: field

    // A row takes the selection on hover only when the pointer has moved
    // since the last key press: rows that come under a pointer at rest (a
    // new list, a scroll by the arrow keys) must not take it from the keyboard.
    property point lastPointer: Qt.point(-1, -1)
    property point pointerAtLastKey: Qt.point(-1, -1)

    signal answered(var result)
    signal closeRequested()

    function close(): void {
        if (page.StackView.view)
            page.StackView.view.pop()
        else
            page.closeRequested()
    }

    function noteKey(): void {
        page.pointerAtLastKey = page.lastPointer
    }

    // Where the pointer is now, in the window; true when it has moved since the last key.
    function pointerAt(at: point): bool {
        page.lastPointer = at
        return at.x !== page.pointerAtLastKey.x || at.y !== page.pointerAtLastKey.y
    }

    // Up and Down act for the whole page, before the field's own use of them,
    // and repeat while held.
    function handleKey(event: KeyEvent): void {
        switch (event.key) {
        case Qt.Key_Escape:
            page.close()
            break
        case Qt.Key_Up:
            page.noteKey()
            page.searchState.selectPrevious()
            results.showSelected()
            break
        case Qt.Key_Down:
            page.noteKey()
            page.searchState.selectNext()
            results.showSelected()
            break
        default:
            return
        }
        event.accepted = true
    }

    Keys.onPressed: event => page.handleKey(event)

    HoverHandler {
        onPointChanged: page.pointerAt(point.scenePosition)
    }

    // The field takes the keyboard once the page has been drawn.
    property bool fieldFocused: false
    Connections {
        target: page.Window.window
        enabled: !page.fieldFocused
        function onFrameSwapped(): void {
            page.fieldFocused = true
            field.forceActiveFocus()
        }
    }

    PageLayout {
        anchors.fill: parent
        title: qsTr("Search")
        backAction: () => page.close()

        Rectangle {
            id: strip
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 60
            color: "transparent"

            Rectangle {
                anchors.fill: parent
                anchors.margins: 12
                radius: Chrome.radiusMedium
                color: Chrome.surface
                border.width: field.activeFocus ? 2 : 1
                border.color: field.activeFocus ? Chrome.accent : Chrome.surfaceBorder

                Icon {
                    id: glyph
                    iconName: "search"
                    size: Chrome.iconMedium
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    color: Chrome.secondaryText
                }

                TextField {
                    id: field
                    objectName: "searchField"
                    font.family: Chrome.fontFamily
                    anchors { left: glyph.right; right: clearButton.left; top: parent.top; bottom: parent.bottom }
                    anchors.leftMargin: 4
                    focus: true
                    placeholderText: qsTr("Search stacks, notes, and replies...")
                    placeholderTextColor: Chrome.secondaryText
                    color: Chrome.text
                    font.pixelSize: Chrome.fontMedium
                    background: null
                    selectByMouse: true
                    Accessible.name: qsTr("Search stacks, notes, and replies")

                    // Every change of the field's value, the caret's and the selection's included.
                    onTextChanged: page.queryChanged()
                    onCursorPositionChanged: page.queryChanged()
                    onSelectionStartChanged: page.queryChanged()
                    onSelectionEndChanged: page.queryChanged()

                    Keys.onPressed: event => {
                        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                            page.searchState.selectCurrentResult()
                            event.accepted = true
                            return
                        }
                        page.handleKey(event)
                    }
                }

                // A filled circle with a cross; it empties the field and gives it the keyboard again.
                AbstractButton {
                    id: clearButton
                    objectName: "clearSearchButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: visible ? 18 : 0
                    height: 18
                    visible: field.text.length > 0
                    focusPolicy: Qt.NoFocus
                    hoverEnabled: true
                    Accessible.name: qsTr("Clear search")
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Clear search")
                    ToolTip.delay: 600
                    contentItem: Item {}
                    background: Rectangle {
                        radius: width / 2
                        color: clearButton.hovered ? Chrome.text : Chrome.secondaryText
                        Icon {
                            iconName: "x"
                            size: Chrome.iconTiny
                            anchors.centerIn: parent
                            color: Chrome.surface
                        }
                    }
                    onClicked: {
                        field.clear()
                        field.forceActiveFocus()
                    }
                }
            }

            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: 1
                color: Chrome.hairline
            }
        }

        // While the search index is first built (a large or restored store),
        // searches are complete but slower: the page says so.
        Text {
            id: indexNotice
            objectName: "indexNotice"
            anchors { left: parent.left; right: parent.right; top: strip.bottom }
            leftPadding: 16
            rightPadding: 16
            topPadding: visible ? 8 : 0
            bottomPadding: visible ? 8 : 0
            height: visible ? implicitHeight : 0
            visible: page.searchState.indexBuilding
            wrapMode: Text.Wrap
            font.family: Chrome.fontFamily
            font.pixelSize: Chrome.fontSmall
            color: Chrome.secondaryText
            text: qsTr("Your notes are still being indexed for search. Results are complete but may take longer to appear.")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Item {
            id: body
            anchors { left: parent.left; right: parent.right; top: indexNotice.bottom; bottom: parent.bottom }

            BusyIndicator {
                anchors.centerIn: parent
                running: page.searchState.body === SearchPageState.Searching
                visible: running
                Accessible.name: qsTr("Searching")
            }

            EmptyState {
                anchors.fill: parent
                visible: page.searchState.body === SearchPageState.Empty
                iconName: "search"
                title: qsTr("Search your notes")
                message: qsTr("Find stacks, notes, and replies")
            }

            EmptyState {
                anchors.fill: parent
                visible: page.searchState.body === SearchPageState.NoResults
                iconName: "search"
                title: qsTr("No results found")
                message: qsTr("Try a different search term")
            }

            EmptyState {
                anchors.fill: parent
                visible: page.searchState.body === SearchPageState.Failed
                iconName: "search"
                title: qsTr("Search failed")
                message: qsTr("Your notes could not be read. Try again in a moment.")
            }

            ListView {
                id: results
                objectName: "searchResults"
                anchors.fill: parent
                visible: page.searchState.body === SearchPageState.Results
                clip: true
                model: page.searchState.results
                currentIndex: page.searchState.selectedIndex
                highlightFollowsCurrentItem: false
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Search results")

                function showSelected(): void {
                    if (currentIndex >= 0)
                        positionViewAtIndex(currentIndex, ListView.Contain)
                }

                delegate: Rectangle {
                    id: row

                    required property int index
                    required property string iconName
                    required property string title
                    required property string kindLabel
                    required property string subtitle
                    required property string timestamp
                    required property string accessibleName
                    readonly property bool selected: index === page.searchState.selectedIndex

                    width: ListView.view.width
                    height: Math.max(64, column.implicitHeight + 20)
                    color: selected ? Chrome.selectionFill : "transparent"
                    Accessible.role: Accessible.ListItem
                    Accessible.name: accessibleName
                    Accessible.description: timestamp
                    Accessible.selected: selected
                    Accessible.selectable: true
                    Accessible.onPressAction: page.searchState.pick(index)

                    Rectangle {
                        id: tile
                        x: 16
                        y: 12
                        width: 36
                        height: 36
                        radius: Chrome.radiusMedium
                        color: Chrome.chip
                        Icon {
                            iconName: row.iconName
                            size: Chrome.iconLarge
                            anchors.centerIn: parent
                            color: Chrome.accent
                        }
                    }

                    Column {
                        id: column
                        anchors { left: tile.right; leftMargin: 12; right: parent.right; rightMargin: 16 }
                        y: 10
                        spacing: 3

                        Text {
                            font.family: Chrome.fontFamily
                            width: parent.width
                            text: row.title
                            color: Chrome.text
                            font.pixelSize: Chrome.fontMedium
                            font.weight: Font.Medium
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            Accessible.ignored: true
                        }
                        Row {
                            width: parent.width
                            Text {
                                id: kind
                                font.family: Chrome.fontFamily
                                text: row.kindLabel
                                color: Chrome.activeBlue
                                font.pixelSize: Chrome.fontSmall
                                font.weight: Font.Medium
                                Accessible.ignored: true
                            }
                            // " • " before the context, drawn as a dot so that
                            // assistive tools read the row's name, not the bullet.
                            Item {
                                id: bullet
                                visible: row.subtitle.length > 0
                                width: 13
                                height: kind.height
                                Rectangle {
                                    anchors.centerIn: parent
                                    width: 3
                                    height: 3
                                    radius: width / 2
                                    color: Chrome.secondaryText
                                }
                            }
                            Text {
                                font.family: Chrome.fontFamily
                                width: parent.width - kind.width - bullet.width
                                visible: row.subtitle.length > 0
                                text: row.subtitle
                                color: Chrome.secondaryText
                                font.pixelSize: Chrome.fontSmall
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                textFormat: Text.PlainText
                                Accessible.ignored: true
                            }
                        }
                        Text {
                            font.family: Chrome.fontFamily
                            text: row.timestamp
                            color: Chrome.secondaryText
                            font.pixelSize: Chrome.fontCaption
                            Accessible.ignored: true
                        }
                    }

                    Rectangle {
                        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 64 }
                        height: 1
                        color: Chrome.hairline
                    }

                    MouseArea {
                        id: rowArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        function pointed(): void {
                            if (page.pointerAt(rowArea.mapToItem(null, rowArea.mouseX, rowArea.mouseY)) && !row.selected)
                                page.searchState.hover(row.index)
                        }
                        onEntered: pointed()
                        onPositionChanged: pointed()
                        onClicked: page.searchState.pick(row.index)
                    }
                }
            }
        }
    }

    function queryChanged(): void {
        page.noteKey()
        page.searchState.queryChanged(field.text)
    }
}
