#include "ekyc/key_value_store.h"
#include "foundation/host_channel.h"
#include "helpers/event_helper.h"
#include "support/recording_shell.h"

#include "support/file_modes.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace ekyc;

class HostInterfacesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void missingKeyDiffersFromEmptyText()
    {
        QTemporaryDir dir;
        MemoryKeyValueStore memory;
        SettingsKeyValueStore file(dir.filePath(QStringLiteral("host.ini")));
        for (KeyValueStore *store : std::initializer_list<KeyValueStore *>{&memory, &file}) {
            QCOMPARE(store->read(HostKeys::deviceType), std::nullopt);
            store->write(HostKeys::deviceType, QString());
            QCOMPARE(store->read(HostKeys::deviceType), std::optional<QString>(QString()));
        }
    }

    void settingsStoreKeepsValuesAcrossRuns()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("host.ini"));
        SettingsKeyValueStore(path).write(HostKeys::jwt, QStringLiteral("abc.def"));
        QCOMPARE(SettingsKeyValueStore(path).read(HostKeys::jwt), std::optional<QString>(QStringLiteral("abc.def")));
    }

    void unwritableStoreFails()
    {
        SettingsKeyValueStore store(QStringLiteral("/proc/ekyc-no-such-dir/host.ini"));
        QVERIFY_THROWS_EXCEPTION(StoreError, store.write(HostKeys::jwt, QStringLiteral("x")));
    }

    // The store holds the token: no other local user may read it or look into the folders made
    // for it, whatever the umask. QSettings writes a new file and renames it over the old one.
    void settingsStoreIsOwnerOnly_data()
    {
        QTest::addColumn<int>("mask");
        QTest::newRow("umask 000") << 0;
        QTest::newRow("umask 022") << 022;
    }

    void settingsStoreIsOwnerOnly()
    {
        QFETCH(int, mask);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("shared")));
        QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("shared")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        const ProcessUmask umask(mask);
        const QString path = dir.filePath(QStringLiteral("shared/app/data/host.ini"));
        SettingsKeyValueStore store(path);
        store.write(HostKeys::jwt, QStringLiteral("abc.def"));
        store.write(HostKeys::deviceType, QStringLiteral("Pixel 7"));
        QCOMPARE(modeOf(path), QStringLiteral("0600"));
        QCOMPARE(modeOf(dir.filePath(QStringLiteral("shared/app"))), QStringLiteral("0700"));
        QCOMPARE(modeOf(dir.filePath(QStringLiteral("shared/app/data"))), QStringLiteral("0700"));
        QCOMPARE(modeOf(dir.filePath(QStringLiteral("shared"))), QStringLiteral("0755")); // not the store's to change

        // A store an earlier version left readable is closed at its next write.
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        store.write(HostKeys::jwt, QStringLiteral("ghi.jkl"));
        QCOMPARE(modeOf(path), QStringLiteral("0600"));
        QCOMPARE(SettingsKeyValueStore(path).read(HostKeys::jwt), std::optional<QString>(QStringLiteral("ghi.jkl")));
    }

    void eventsAreJsonLines()
    {
        FILE *stream = std::tmpfile();
        QVERIFY(stream);
        JsonLinesHostChannel channel(stream);
        channel.invoke(QStringLiteral("registration_start"), QString());
        channel.invoke(QStringLiteral("step_three"), QStringLiteral("step three front camera"));

        std::rewind(stream);
        char buffer[512] = {};
        QStringList lines;
        while (std::fgets(buffer, sizeof buffer, stream))
            lines << QString::fromUtf8(buffer);
        std::fclose(stream);

        QCOMPARE(lines.size(), 2);
        const QJsonObject second = QJsonDocument::fromJson(lines.at(1).toUtf8()).object();
        QCOMPARE(second.value(QStringLiteral("method")).toString(), QStringLiteral("step_three"));
        QCOMPARE(second.value(QStringLiteral("argument")).toString(), QStringLiteral("step three front camera"));
        QVERIFY(lines.at(0).endsWith(u'\n'));
    }

    void eventWithoutListeningHostFailsSilently()
    {
        RecordingHostChannel channel;
        channel.failing = true;
        EventHelper events(channel);
        events.send(QStringLiteral("registration_start"), QString());
        QVERIFY(channel.events.isEmpty());

        channel.failing = false;
        events.send(QStringLiteral("registration_start"), QString());
        QCOMPARE(channel.events.size(), 1);
    }
};

QTEST_GUILESS_MAIN(HostInterfacesTest)
#include "tst_host_interfaces.moc"
