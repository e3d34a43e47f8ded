// SPDX-License-Identifier: GPL-3.0-or-later
// The sync password in the desktop's password store, through the real
// Secret Service: a GNOME Keyring of the test's own on a D-Bus session of
// its own (CTest starts both). The secret never lands in a file in the clear.
#include "runner/services/keychain_secret_store.h"
#include "tests/support/test_support.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

using namespace quillery;
using namespace quillery::test;

class TestSecretStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keepsReadsReplacesAndForgets()
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("no D-Bus session: run through CTest, which starts one with a keyring");
        host::KeychainSecretStore store;
        const QString key = QStringLiteral("sync-password-test");
        await(store.remove(key));
        QCOMPARE(await(store.read(key)), std::nullopt);
        await(store.write(key, QStringLiteral("first secret 7f3a")));
        QCOMPARE(await(store.read(key)), std::optional<QString>(QStringLiteral("first secret 7f3a")));
        await(store.write(key, QStringLiteral("second secret 9c1e")));
        QCOMPARE(await(store.read(key)), std::optional<QString>(QStringLiteral("second secret 9c1e")));

        // Whatever the keyring wrote to disk holds no secret in the clear.
        const QString data = qEnvironmentVariable("XDG_DATA_HOME");
        QVERIFY(!data.isEmpty());
        QDirIterator files(data, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains("second secret 9c1e"), qPrintable(file.fileName()));
        }

        await(store.remove(key));
        QCOMPARE(await(store.read(key)), std::nullopt);
        // Forgetting what is not there is no failure.
        await(store.remove(key));
    }
};

QTEST_GUILESS_MAIN(TestSecretStore)
#include "tst_secret_store.moc"
