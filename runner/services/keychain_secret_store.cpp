// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/services/keychain_secret_store.h"

#include "platform/pending_answer.h"

#include <QPointer>

#include <qt6keychain/keychain.h>

namespace quillery::host {

namespace {

const QString kKeychainService = QStringLiteral("Quillery");

// Runs the job to its end; the job deletes itself once it is over.
QCoro::Task<> finished(QKeychain::Job *job)
{
    PendingAnswer answered;
    QObject::connect(
        job, &QKeychain::Job::finished, job, [answered](QKeychain::Job *) mutable { answered.give(true); });
    job->start();
    auto waiting = answered.wait();
    co_await waiting;
}

} // namespace

QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString key)
{
    auto *job = new QKeychain::ReadPasswordJob(kKeychainService);
    job->setKey(key);
    // Kept until the answer is read: the job goes once control is back in the loop.
    job->setAutoDelete(false);
    auto running = finished(job);
    co_await running;
    const QKeychain::Error error = job->error();
    const QString secret = job->textData();
    const QString reason = job->errorString();
    job->deleteLater();
    if (error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (error != QKeychain::NoError)
        throw Error("The desktop's password store could not be read: " + reason.toStdString());
    co_return secret;
}

QCoro::Task<> KeychainSecretStore::write(QString key, QString secret)
{
    auto *job = new QKeychain::WritePasswordJob(kKeychainService);
    job->setKey(key);
    job->setTextData(secret);
    job->setAutoDelete(false);
    // Never written to a file in the clear when no password store runs.
    job->setInsecureFallback(false);
    auto running = finished(job);
    co_await running;
    const QKeychain::Error error = job->error();
    const QString reason = job->errorString();
    job->deleteLater();
    if (error != QKeychain::NoError)
        throw Error("The desktop's password store did not keep the password: " + reason.toStdString());
}

QCoro::Task<> KeychainSecretStore::remove(QString key)
{
    auto *job = new QKeychain::DeletePasswordJob(kKeychainService);
    job->setKey(key);
    job->setAutoDelete(false);
    auto running = finished(job);
    co_await running;
    const QKeychain::Error error = job->error();
    const QString reason = job->errorString();
    job->deleteLater();
    if (error != QKeychain::NoError && error != QKeychain::EntryNotFound)
        throw Error("The desktop's password store did not forget the password: " + reason.toStdString());
}

} // namespace quillery::host
