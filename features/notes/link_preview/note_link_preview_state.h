// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/notes/link_preview/link_preview_service.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace quillery {

// What one preview card shows for its link: the placeholder while the page
// is read, the failure view when the link is not a web address, the page
// cannot be read or says nothing usable about itself, and otherwise the card.
class APP_EXPORT NoteLinkPreviewState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Where previews are read; set once, before the card shows (the
    // `LinkPreviews` singleton). Without it the card shows nothing.
    Q_PROPERTY(quillery::LinkPreviewService *previews READ previews WRITE setPreviews NOTIFY previewsChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    // Milliseconds the card waits before it asks for its page. The composer
    // waits while a link is being typed, so that "example.c" and
    // "example.co" are never requested on the way to "example.com".
    Q_PROPERTY(int fetchDelay READ fetchDelay WRITE setFetchDelay NOTIFY fetchDelayChanged)
    // False while the card's bubble waits in the list's pool: it lets go of
    // its link (a read still waiting for its turn is dropped) but keeps what
    // it shows, so that its bubble keeps its height.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // The card draws the page's picture; a card that does not (the
    // composer's compact one) never has it read. Set before the card shows.
    Q_PROPERTY(bool withPicture READ withPicture WRITE setWithPicture NOTIFY withPictureChanged)
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    Q_PROPERTY(ImageStatus imageStatus READ imageStatus NOTIFY changed)
    // A file: URL of the stored picture, once imageStatus is ImageReady.
    Q_PROPERTY(QUrl imageSource READ imageSource NOTIFY changed)
    // The link's host without "www."; empty when the link cannot be parsed.
    Q_PROPERTY(QString domain READ domain NOTIFY urlChanged)

public:
    enum class Status {
        // Previews are switched off: nothing is shown.
        Off,
        Loading,
        Unavailable,
        Card,
    };
    Q_ENUM(Status)
    enum class ImageStatus { NoImage, ImageLoading, ImageReady };
    Q_ENUM(ImageStatus)

    static constexpr const char *missingTitle = QT_TRANSLATE_NOOP("LinkPreview", "Something went wrong!");
    static constexpr const char *missingDescription = QT_TRANSLATE_NOOP("LinkPreview",
        "Oops! Unable to parse the url. We have sent feedback to our developers & we will try to fix this in our "
        "next release. Thanks!");

    explicit NoteLinkPreviewState(QObject *parent = nullptr);
    ~NoteLinkPreviewState() override;

    LinkPreviewService *previews() const { return m_service; }
    void setPreviews(LinkPreviewService *previews);
    QString url() const { return m_url; }
    void setUrl(const QString &url);
    int fetchDelay() const { return m_fetchDelay; }
    bool withPicture() const { return m_withPicture; }
    void setWithPicture(bool withPicture);
    void setFetchDelay(int milliseconds);
    bool active() const { return m_active; }
    void setActive(bool active);

    Status status() const { return m_status; }
    QString title() const { return m_title; }
    QString description() const { return m_description; }
    ImageStatus imageStatus() const { return m_imageStatus; }
    QUrl imageSource() const { return m_imageSource; }
    QString domain() const { return domainOf(m_url); }

    static QString domainOf(const QString &url);

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void previewsChanged();
    void urlChanged();
    void fetchDelayChanged();
    void withPictureChanged();
    void activeChanged();
    void changed();

private:
    void attach();
    void detach();
    void watchNow();
    void update();

    bool m_complete = false;
    QString m_url;
    int m_fetchDelay = 0;
    bool m_active = true;
    bool m_withPicture = true;
    // What the entry was watched with, for the matching unwatch.
    bool m_watchedWithPicture = true;
    QPointer<LinkPreviewService> m_service;
    QPointer<LinkPreviewEntry> m_entry;
    QTimer m_delay;
    Status m_status = Status::Off;
    QString m_title;
    QString m_description;
    ImageStatus m_imageStatus = ImageStatus::NoImage;
    QUrl m_imageSource;
};

} // namespace quillery
