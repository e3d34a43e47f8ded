// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/search/search_page_state.h"

#include <QLoggingCategory>

namespace quillery {

// Turns each text of the search field into a numbered search and publishes its outcome as the
// page's body, rows and selection. queryChanged stops the previous search, raises the generation
// and starts runSearch, which waits for the service and calls show only while its number is still
// the newest. The stop flag merely shortens an outdated scan; the generation is what keeps its
// rows off the page.
Q_LOGGING_CATEGORY(lcSearch, "quillery.search")

SearchPageState::SearchPageState(QObject *parent)
    : QObject(parent)
    , m_results(new SearchResultModel(this))
{
}

SearchPageState::~SearchPageState()
{
    // A runSearch may still be waiting; it shares ownership of the flag, so the signal reaches it
    // even after this object is gone.
    stopRunningSearch();
}

void SearchPageState::setDatabase(AppDatabase *database)
{
    if (m_database == database)
        return;
    m_database = database;
    // One service per visit of the page, over the store it was given.
    m_service.emplace(database);
    Q_EMIT databaseChanged();
}

SearchPageState::Body SearchPageState::body() const
{
    // Tested first because m_failed and the rows still belong to the previous search until show
    // replaces them.
    if (m_isSearching)
        return Body::Searching;
    if (!m_hasQuery)
        return Body::Empty;
    if (m_failed)
        return Body::Failed;
    return m_results->rowCount() == 0 ? Body::NoResults : Body::Results;
}

void SearchPageState::stopRunningSearch()
{
    if (m_stop)
        m_stop->store(true);
    m_stop.reset();
}

void SearchPageState::queryChanged(const QString &text)
{
    stopRunningSearch();
    // Raised for an empty text too: if "a" started search 1 and the field is then cleared, the
    // number is 2 and search 1 is discarded when it resumes.
    const quint64 generation = ++m_generation;
    // Spaces alone count as a query; the service answers them with an empty list, so the body
    // becomes NoResults, not Empty.
    m_hasQuery = !text.isEmpty();
    if (!m_hasQuery) {
        show({}, false);
        return;
    }
    setSearching(true);
    Q_EMIT bodyChanged();
    m_stop = std::make_shared<std::atomic<bool>>(false);
    runSearch(text, generation, m_stop);
}

QCoro::Task<> SearchPageState::runSearch(QString query, quint64 generation, SearchService::StopFlag stop)
{
    QPointer<SearchPageState> self(this);
    std::optional<QList<SearchResult>> found;
    bool failed = false;
    try {
        if (!m_service)
            m_service.emplace(m_database);
        auto searching = m_service->search(std::move(query), stop);
        found = co_await searching;
    } catch (const std::exception &error) {
        failed = true;
        qCWarning(lcSearch) << "Search failed:" << error.what();
    }
    // The page may have been destroyed during the wait, so self must be tested before m_generation
    // is read.
    if (!self || generation != m_generation)
        co_return;
    if (!found && !failed)
        co_return; // stopped, and a newer search has taken its place
    if (m_stop == stop)
        m_stop.reset();
    show(found ? std::move(*found) : QList<SearchResult>(), failed);
}

void SearchPageState::show(QList<SearchResult> results, bool failed)
{
    // The outcome and the rows are stored before setSearching signals, so a handler that reads
    // body() then already gets the new state.
    m_failed = failed;
    m_results->setResults(std::move(results));
    setSearching(false);
    // A new list starts at its first row, also when only the caret moved.
    setSelectedIndex(m_results->rowCount() > 0 ? 0 : -1);
    Q_EMIT bodyChanged();
}

void SearchPageState::setSearching(bool searching)
{
    if (m_isSearching == searching)
        return;
    m_isSearching = searching;
    Q_EMIT isSearchingChanged();
}

void SearchPageState::setSelectedIndex(int index)
{
    if (m_selectedIndex == index)
        return;
    m_selectedIndex = index;
    Q_EMIT selectedIndexChanged();
}

void SearchPageState::step(int delta)
{
    const int count = m_results->rowCount();
    if (count == 0)
        return;
    // From no selection, Down goes to the first row and Up to the last.
    const int from = m_selectedIndex < 0 ? (delta > 0 ? -1 : 0) : m_selectedIndex;
    // In C++ the remainder of a negative number is not positive, hence the added count. With 5
    // rows, Up from row 0 gives (-1 + 5) % 5 = 4, and Down from row 4 gives 0.
    setSelectedIndex(((from + delta) % count + count) % count);
}

void SearchPageState::hover(int index)
{
    if (index >= 0 && index < m_results->rowCount())
        setSelectedIndex(index);
}

void SearchPageState::pick(int index)
{
    // selectCurrentResult passes -1 when no row is selected, which ends here without a signal.
    if (index < 0 || index >= m_results->rowCount())
        return;
    Q_EMIT resultSelected(QVariant::fromValue(m_results->results().at(index)));
}

} // namespace quillery
