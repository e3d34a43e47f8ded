// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace quillery {

// One release as the update feed describes it.
struct APP_EXPORT UpdateInfo {
    Q_GADGET
    Q_PROPERTY(QString version MEMBER version)
    Q_PROPERTY(qint64 buildNumber MEMBER buildNumber)
    Q_PROPERTY(QString releaseDate MEMBER releaseDate)
    Q_PROPERTY(QString downloadUrl MEMBER downloadUrl)
    Q_PROPERTY(QString releaseNotes MEMBER releaseNotes)
    Q_PROPERTY(QString minimumVersion MEMBER minimumVersion)
    Q_PROPERTY(bool critical MEMBER critical)

public:
    QString version;
    qint64 buildNumber = 0;
    QString releaseDate;
    QString downloadUrl;
    QString releaseNotes;
    QString minimumVersion;
    bool critical = false;

    // All seven keys, each with exactly its JSON type, and a release date that
    // parses; throws std::invalid_argument otherwise.
    static UpdateInfo fromJson(const nlohmann::json &json);
    // The feed's body as served: decoded by its Content-Type's charset, then
    // read by fromJson. Nothing when it cannot be decoded or read.
    static std::optional<UpdateInfo> fromFeed(const QByteArray &body, const QString &contentType);

    // Whether `currentVersion` is below `minimumVersion`, by the first three
    // numeric components.
    Q_INVOKABLE bool requiresForceUpdate(const QString &currentVersion) const;

    // The integer components of a version text; a piece that is not a number is 0.
    static QList<int> parseVersion(const QString &text);

    bool operator==(const UpdateInfo &) const = default;
};

} // namespace quillery

Q_DECLARE_METATYPE(quillery::UpdateInfo)
