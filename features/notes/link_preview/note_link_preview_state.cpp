// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/link_preview/note_link_preview_state.h"

#include <QCoreApplication>

namespace quillery {

namespace {

// Follows one link for one card and turns the shared entry's state into the status, texts and
// picture the card binds to. Nothing is watched until the component is complete; attach then
// starts the delay or watches at once, and each change of the entry runs update, which signals
// only real differences. A detach must come before a new attach, because watchNow does nothing
// while an entry is held.
QString withoutTrailingSlash(QString text)
{
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

} // namespace

NoteLinkPreviewState::NoteLinkPreviewState(QObject *parent)
    : QObject(parent)
{
    m_delay.setSingleShot(true);
    connect(&m_delay, &QTimer::timeout, this, &NoteLinkPreviewState::watchNow);
}

NoteLinkPreviewState::~NoteLinkPreviewState()
{
    detach();
}

void NoteLinkPreviewState::setUrl(const QString &url)
{
    if (url == m_url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
    // An incomplete or inactive card only remembers the address; the next attach uses it.
    if (m_complete && m_active) {
        detach();
        attach();
    }
}

void NoteLinkPreviewState::setFetchDelay(int milliseconds)
{
    if (milliseconds == m_fetchDelay)
        return;
    // A wait already running keeps its old length; the new one counts from the next attach.
    m_fetchDelay = milliseconds;
    Q_EMIT fetchDelayChanged();
}

void NoteLinkPreviewState::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
    if (!m_complete)
        return;
    // No update follows when the card goes inactive: without an entry it would report Loading and
    // clear the texts.
    detach();
    if (active)
        attach();
}

void NoteLinkPreviewState::setPreviews(LinkPreviewService *previews)
{
    if (previews == m_service)
        return;
    // The card follows one service for its life; it is set before it shows.
    if (m_complete) {
        qWarning("A link preview card's service is set once, before it shows.");
        return;
    }
    m_service = previews;
    Q_EMIT previewsChanged();
}

void NoteLinkPreviewState::componentComplete()
{
    m_complete = true;
    if (m_service) {
        connect(m_service, &LinkPreviewService::enabledChanged, this, [this] {
            detach();
            if (m_active)
                attach();
            else
                update();
        });
    }
    if (m_active)
        attach();
}

void NoteLinkPreviewState::setWithPicture(bool withPicture)
{
    if (withPicture == m_withPicture)
        return;
    // An entry already held is not watched anew; the value counts from the next watch.
    m_withPicture = withPicture;
    Q_EMIT withPictureChanged();
}

void NoteLinkPreviewState::attach()
{
    if (!m_service || !m_service->enabled() || m_url.isEmpty()) {
        update();
        return;
    }
    if (m_fetchDelay > 0) {
        // Each new address stops and restarts the wait: with a delay of 500 ms and keys 200 ms
        // apart, only the last address is asked for.
        m_delay.start(m_fetchDelay);
        update();
        return;
    }
    watchNow();
}

void NoteLinkPreviewState::watchNow()
{
    // A second watch would overwrite the first entry, whose unwatch would then never come.
    if (!m_service || m_entry)
        return;
    m_watchedWithPicture = m_withPicture;
    m_entry = m_service->watch(m_url, m_withPicture);
    if (m_entry)
        connect(m_entry, &LinkPreviewEntry::changed, this, &NoteLinkPreviewState::update);
    // An entry found in the cache is ready already and may send no further signal, so its state is
    // read here.
    update();
}

void NoteLinkPreviewState::detach()
{
    // Otherwise a wait begun for the old address could still end in a watch.
    m_delay.stop();
    if (m_entry) {
        m_entry->disconnect(this);
        if (m_service)
            m_service->unwatch(m_entry, m_watchedWithPicture);
    }
    // The entry may live on for other cards or until its deferred deletion, so the pointer does
    // not clear itself in time for the next watch.
    m_entry = nullptr;
}

void NoteLinkPreviewState::update()
{
    Status status = Status::Off;
    QString title;
    QString description;
    ImageStatus imageStatus = ImageStatus::NoImage;
    QUrl imageSource;
    if (m_service && m_service->enabled() && !m_url.isEmpty()) {
        if (!m_entry) {
            status = Status::Loading; // waiting out the delay
        } else if (m_entry->status() == LinkPreviewEntry::Status::Loading) {
            status = Status::Loading;
        } else if (m_entry->status() == LinkPreviewEntry::Status::Failed) {
            status = Status::Unavailable;
        } else {
            const LinkPreviewPage &page = m_entry->page();
            // A page that only repeats its own address says nothing about itself.
            const QString host = QUrl(m_url).host();
            const QString bareHost = domainOf(m_url);
            const bool titleIsDomain = page.title.compare(host, Qt::CaseInsensitive) == 0
                || page.title.compare(bareHost, Qt::CaseInsensitive) == 0;
            const bool descriptionIsLink = withoutTrailingSlash(page.description) == withoutTrailingSlash(m_url);
            if (!page.title.isEmpty() && !titleIsDomain)
                title = page.title;
            if (!page.description.isEmpty() && !descriptionIsLink)
                description = page.description;
            if (title.isEmpty() && description.isEmpty()) {
                status = Status::Unavailable;
            } else {
                status = Status::Card;
                if (title.isEmpty())
                    title = QString::fromUtf8(missingTitle);
                if (description.isEmpty())
                    description = QString::fromUtf8(missingDescription);
                switch (m_entry->imageStatus()) {
                case LinkPreviewEntry::ImageStatus::None:
                    imageStatus = ImageStatus::NoImage;
                    break;
                case LinkPreviewEntry::ImageStatus::Loading:
                    imageStatus = ImageStatus::ImageLoading;
                    break;
                case LinkPreviewEntry::ImageStatus::Ready:
                    imageStatus = ImageStatus::ImageReady;
                    imageSource = QUrl::fromLocalFile(m_entry->imagePath());
                    break;
                }
            }
        }
    }
    // The entry's signal also comes when nothing shown here differs, and the bindings need not run
    // again for that.
    if (status == m_status && title == m_title && description == m_description && imageStatus == m_imageStatus
        && imageSource == m_imageSource)
        return;
    m_status = status;
    m_title = title;
    m_description = description;
    m_imageStatus = imageStatus;
    m_imageSource = imageSource;
    Q_EMIT changed();
}

QString NoteLinkPreviewState::domainOf(const QString &url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    QString host = parsed.isValid() ? parsed.host() : QString();
    if (host.startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    return host;
}

} // namespace quillery
