// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/app_database.h"
#include "features/notes/search/search_result_model.h"
#include "features/notes/search/search_service.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quillery {

// The search page's state: the query's hits, whether a search runs, and the
// selected row. SearchPage.qml creates it and forwards every change of
// its field and every key; a chosen hit leaves through `resultSelected`.
//
// Every change starts a search at once. Only the newest one counts: an
// older one still waiting for the store is dropped before it runs, one that
// is running stops in its scan, and whatever an older one yields is ignored.
// So the list always ends as the one for the text in the field.
class APP_EXPORT SearchPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quillery::AppDatabase *database READ database WRITE setDatabase NOTIFY databaseChanged)
    Q_PROPERTY(quillery::SearchResultModel *results READ results CONSTANT)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
    // The store's search index is still being built: searches are slower.
    Q_PROPERTY(bool indexBuilding READ indexBuilding NOTIFY indexBuildingChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(Body body READ body NOTIFY bodyChanged)

public:
    // Hits found and shown before the rest: a screenful and some.
    static constexpr int kFirstResults = 40;

    // What fills the page below the field.
    enum class Body {
        Empty, // nothing typed: "Search your notes"
        Searching, // the spinner
        NoResults, // "No results found"
        Results, // the list
        Failed, // the store could not be read
    };
    Q_ENUM(Body)

    explicit SearchPageState(QObject *parent = nullptr);
    ~SearchPageState() override;

    AppDatabase *database() const { return m_database; }
    bool indexBuilding() const { return m_database && m_database->isBuildingSearchIndex(); }
    void setDatabase(AppDatabase *database);
    SearchResultModel *results() const { return m_results; }
    bool isSearching() const { return m_isSearching; }
    int selectedIndex() const { return m_selectedIndex; }
    Body body() const;

    // The field's text after any change, also a move of the caret or the selection.
    Q_INVOKABLE void queryChanged(const QString &text);
    // Up and Down: one row, the first and the last wrapping round.
    Q_INVOKABLE void selectPrevious() { step(-1); }
    Q_INVOKABLE void selectNext() { step(1); }
    // The pointer entered a row.
    Q_INVOKABLE void hover(int index);
    // A click on a row.
    Q_INVOKABLE void pick(int index);
    // Return: the selected row, if there is one.
    Q_INVOKABLE void selectCurrentResult() { pick(m_selectedIndex); }

Q_SIGNALS:
    void indexBuildingChanged();
    void databaseChanged();
    void isSearchingChanged();
    void selectedIndexChanged();
    void bodyChanged();
    // The chosen hit, a SearchResult; the page closes after it.
    void resultSelected(const QVariant &result);

private:
    QCoro::Task<> runSearch(QString query, quint64 generation, SearchService::StopFlag stop);
    void step(int delta);
    void setSearching(bool searching);
    void setSelectedIndex(int index);
    // `more`: these are the first; the search goes on for the rest.
    void show(QList<SearchResult> results, bool failed, bool more = false);
    void stopRunningSearch();

    QPointer<AppDatabase> m_database;
    std::optional<SearchService> m_service;
    SearchResultModel *m_results;
    bool m_hasQuery = false;
    bool m_isSearching = false;
    bool m_failed = false;
    int m_selectedIndex = -1;
    quint64 m_generation = 0;
    SearchService::StopFlag m_stop;
};

} // namespace quillery
